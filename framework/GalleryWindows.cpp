// The operator dialogs and framework windows in the window gallery.
#include "db/Connection.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_Mensagem.h"
#include "frame/U_MensagemPadrao.h"
#include "framework/Gallery.h"
#include "framework/QueryTableModel.h"
#include "framework/Report.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Preview.h"
#include "framework/U_VerificaSenha.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

namespace {

using namespace desossa;

// Long enough to wrap over several lines, so the pictures show how the message windows fit their
// text.
const QString kLongText = QStringLiteral(
    "Etiqueta já apontada para outra ordem de produção! Verifique a caixa lida, a data de abate e o "
    "destino do produto antes de continuar a pesagem desta linha de desossa.");

// A two-page report for the preview picture.
class DemoReport : public Report {
public:
    // The painter starts on the first page, so newPage() is called only before the second; calling
    // it after each page would add an empty one at the end.
    void print(QPrinter& printer) override
    {
        QPainter p(&printer);
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        QFont f = p.font();
        f.setPointSize(16);
        p.setFont(f);
        for (int i = 1; i <= 2; ++i) {
            if (i > 1)
                printer.newPage();
            p.drawText(page.adjusted(0, 0, 0, -page.height() / 2), Qt::AlignHCenter | Qt::AlignTop,
                       QStringLiteral("Apontamento de produção - página %1").arg(i));
        }
    }
};

// The preview keeps a pointer to its report while it lives.
class GalleryPreview : public TF_Preview {
public:
    GalleryPreview()
    {
        // Nothing is drawn at construction: the viewer emits this signal when it needs the pages,
        // and the report then paints on the printer that comes with it.
        connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { report_.print(*p); });
    }

private:
    // Held by value, so the report goes away together with the window that the gallery deletes.
    DemoReport report_;
};

} // namespace

// Only the lambda is stored at static initialisation. The widget is created when the gallery calls
// it, which matters because widgets need an existing QApplication.
DESOSSA_GALLERY_WINDOW("TF_Mensagem_linhas", [] {
    auto* w = new TF_Mensagem();
    w->lblPnlMsg->setText(kLongText);
    w->setFontSize(30);
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_Mensagem_painel", [] {
    auto* w = new TF_Mensagem();
    w->Panel1->setText(QStringLiteral("Deseja imprimir a etiqueta novamente?"));
    w->SpeedButton1->hide();
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_MensagemPadrao", [] {
    auto* w = new TF_MensagemPadrao();
    // As in ExibeMensagemPadrao, everything is set before the window is shown, because its
    // showEvent does the fitting. DisparaSomErro stays false, so taking the picture plays no
    // sound.
    w->setFontSize(27);
    w->lblMsg->setText(kLongText);
    w->btnSim->hide();
    w->btnNao->hide();
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_ImpressaoEtiquetasMensagem", [] {
    auto* w = new TF_ImpressaoEtiquetasMensagem();
    w->Panel1->setText(QStringLiteral("Impressora sem resposta. Imprimir novamente?"));
    w->Label1->setText(QStringLiteral("Etiqueta 000123456 do lote 4711"));
    w->SpeedButton1->hide();
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_VerificaSenha", [] { return new TF_VerificaSenha(); })

DESOSSA_GALLERY_WINDOW("TF_PesquisaGlobal5", [] {
    auto* w = new TF_PesquisaGlobal5();
    // Without the database the window is still returned, just with no rows and no entries added
    // here.
    if (db::registry::has(QStringLiteral("Data_Base"))) {
        // The VALUES list supplies three fixed rows, so the picture does not depend on the
        // contents of any table.
        w->Query->setSql(QStringLiteral("select * from (values (1001, 'Picanha', 12.5), (1002, 'Alcatra', 18.25), "
                                        "(1003, 'Contrafilé', 21.0)) t(codigo, descricao, peso)"));
        w->Query->setDisplayFormat(QStringLiteral("peso"), QStringLiteral("###0.000"));
        w->Query->open();
        // The names are taken from the opened query, so this has to follow open(). Index 1 then
        // selects the second column, descricao.
        w->ComboBox1->addItems(w->Query->query().columnNames());
        w->ComboBox1->setCurrentIndex(1);
        w->ComboBox2->setCurrentIndex(2);
    }
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_Preview", [] { return new GalleryPreview(); })
