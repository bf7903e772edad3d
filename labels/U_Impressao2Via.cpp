#include "labels/U_Impressao2Via.h"

#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "framework/Gallery.h"
#include "labels/MensagensEtiqueta.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace desossa::labels {

TF_Impressao2Via::TF_Impressao2Via(QWidget* parent) : TFilter5(parent)
{
    setWindowTitle(QStringLiteral("Impressão Segunda Via "));
    auto* motivo = new QHBoxLayout;
    motivo->addWidget(new QLabel(QStringLiteral("Motivo"), this));
    edtMotivo = new QLineEdit(this);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    motivo->addWidget(edtMotivo);
    txtMotivo = new QLabel(this);
    txtMotivo->setObjectName(QStringLiteral("txtMotivo"));
    motivo->addWidget(txtMotivo, 1);
    ClientLayout->addLayout(motivo);

    auto* detalhes = new QGroupBox(QStringLiteral("Detalhes da Etiqueta"), this);
    auto* form = new QFormLayout(detalhes);
    auto linha = [&](const QString& rotulo) {
        auto* l = new QLabel(detalhes);
        form->addRow(rotulo, l);
        return l;
    };
    lblProduto = linha(QStringLiteral("Produto"));
    lblLote = linha(QStringLiteral("Lote"));
    lblQuantidade = linha(QStringLiteral("Quantidade"));
    lblPesoBruto = linha(QStringLiteral("Peso Bruto"));
    lblTara = linha(QStringLiteral("Tara"));
    lblPesoLiquido = linha(QStringLiteral("Peso Líquido"));
    lblUsuario = linha(QStringLiteral("Usuário"));
    lblDataProducao = linha(QStringLiteral("Data de Produção"));
    lblNumeroSerie = linha(QStringLiteral("Número de Série"));
    ClientLayout->addWidget(detalhes);

    connect(edtMotivo, &QLineEdit::returnPressed, this, [this] { guarded(this, [&] { verificarMotivo(); }); });
    connect(edtMotivo, &QLineEdit::editingFinished, this, [this] {
        guarded(this, [&] {
            if (!edtMotivo->hasFocus() && isVisible())
                verificarMotivo();
        });
    });
}

void TF_Impressao2Via::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    guarded(this, [&] { FormShow(); });
}

void TF_Impressao2Via::FormShow()
{
    db::Query q(QStringLiteral(
        "SELECT lpad(p.codigo_produto, 5, '0') || ' - ' || p.descricao DESCRICAO_PRODUTO, pl.numero_lote,\n"
        "       l.quantidade, l.peso + l.tara_total PESO_BRUTO, l.tara_total, l.peso PESO_LIQUIDO,\n"
        "       l.usuario_criacao, l.data_producao, l.numero_caixa\n"
        "  FROM korvo_pcp.lote_entrada l\n"
        "  JOIN korvo_ven.produto p ON p.sequencial_produto = l.sequencial_produto\n"
        "  LEFT JOIN korvo_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote\n"
        "  LEFT JOIN korvo_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp\n"
        "  LEFT JOIN korvo_pec.pesagem_desossa pd ON pd.id_lote_entrada = l.id_lote_entrada\n"
        " WHERE l.id_lote_entrada = :id_lote_entrada AND coalesce(l.expedido, 0) = 0 AND l.id_item_pedido_lote IS NULL"));
    q.bind(QStringLiteral("id_lote_entrada"), idLoteEntrada);
    q.open();
    if (q.eof()) {
        mensagemEtiqueta(QStringLiteral("Número de Etiqueta inexistente ou já expedida!") + QLatin1Char('\n') +
                         QStringLiteral("Caso a etiqueta for expedida, utilize a reimpressão."));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    QApplication::beep();
    const QString peso = QStringLiteral("##,###,##0.000");
    lblProduto->setText(q.field(QStringLiteral("DESCRICAO_PRODUTO")).asString());
    lblLote->setText(q.field(QStringLiteral("NUMERO_LOTE")).asString());
    lblQuantidade->setText(FormatFloat(QStringLiteral("##,###,##0"), q.field(QStringLiteral("QUANTIDADE")).asFloat()));
    lblPesoBruto->setText(FormatFloat(peso, q.field(QStringLiteral("PESO_BRUTO")).asFloat()));
    lblTara->setText(FormatFloat(peso, q.field(QStringLiteral("TARA_TOTAL")).asFloat()));
    lblPesoLiquido->setText(FormatFloat(peso, q.field(QStringLiteral("PESO_LIQUIDO")).asFloat()));
    lblUsuario->setText(q.field(QStringLiteral("USUARIO_CRIACAO")).asString());
    lblDataProducao->setText(q.field(QStringLiteral("DATA_PRODUCAO")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblNumeroSerie->setText(q.field(QStringLiteral("NUMERO_CAIXA")).asString());
}

bool TF_Impressao2Via::verificarMotivo()
{
    const QString motivo = edtMotivo->text().trimmed();
    if (motivo.isEmpty() || edtMotivo->text() == QLatin1String("0")) {
        edtMotivo->clear();
        txtMotivo->clear();
        return true;
    }
    const db::Value descricao = BuscaValor(QStringLiteral("KORVO_PCP.MOTIVO_SEGUNDA_VIA"), QStringLiteral("DESCRICAO"),
                                           QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"), motivo);
    if (descricao.asString().isEmpty()) { // an empty description counts as not found
        mensagemEtiqueta(QStringLiteral("Motivo Impressão 2ª Via não Localizado!"));
        txtMotivo->clear();
        edtMotivo->setFocus();
        return false;
    }
    txtMotivo->setText(descricao.asString());
    return true;
}

void TF_Impressao2Via::SpeedButton2Click()
{
    if (!verificarMotivo())
        return;
    const QString motivo = edtMotivo->text().trimmed();
    if (!motivo.isEmpty() && motivo != QLatin1String("0")) {
        accept();
        return;
    }
    mensagemEtiqueta(QStringLiteral("É obrigatório informar o motivo da 2ª Via da Etiqueta!"));
}

DESOSSA_GALLERY_WINDOW("TF_Impressao2Via", [] { return new TF_Impressao2Via(); })

} // namespace desossa::labels
