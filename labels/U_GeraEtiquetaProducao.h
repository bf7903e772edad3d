#pragma once

#include "db/Connection.h"
#include "db/Value.h"
#include "labels/U_EtiquetaZPL.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

namespace desossa::labels {

// One label job: the box to print and the values its layout's statement may ask for.
struct TEtiqueta {
    QString numeroCaixa; // empty: the job draws one
    double idLayoutImpressao = 0;
    QString portaImpressora;
    bool imprimeTesteira = false;
    bool seta2ViaImpressa = false;
    db::Value idLoteEntrada;
    QString nomeTerminal;
    db::Value idIdioma;
    db::Value codigoEmpresa;
    double idLinhaProducao = 0;
    QString codigoFabricaCodBar;
    QString dataBaseName; // blank: "data_base", the plant database of the shared connection
    QDateTime dataImpressa, dataProducao, dataValidade;
    double pesoLiquido = 0, pesoBruto = 0, taraCaixa = 0, taraEmbalagem = 0;
    double numeroLote = 0, sequencialProduto = 0;
    int qtdPC = 0, banda = 0;
    QString codigoProduto, cracha, rastreabilidade;
    db::Value codigoCliente, codigoProdutoSimilar, sequencialProdutoSimilar, idCarcacaPesagem, dataAbate, idPallet,
        idGancheira, idTabelaPcp, idItemTabelaPcp;
};

// Label number from a sequence value: the picture (default "00000000") and, when
// imprimeEmpresa, the suffix formatted "000".
QString formatarNumeroCaixa(double sequencial, const QString& formato, bool imprimeEmpresa, double sufixo);

// Prints one label on a thread of its own, one job at a time under the module-wide label
// lock, with a database connection of its own; its messages are shown on the GUI thread while
// it waits. The object frees itself when the job ends.
class TGeraEtiquetaTesteira : public QThread {
    Q_OBJECT
public:
    // Copies the job and starts it (call on the GUI thread).
    static TGeraEtiquetaTesteira* CriarEtq(const TEtiqueta& etq);
    // Runs the GUI thread's events until every started job has ended (module exit, tests).
    static void aguardarTodas();

    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    bool Impressaodll = false;
    bool etiquetaImpressa = false;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;

    bool imprimirLayout();
    QString gerarNumeroCaixa();
    void mostrarMensagem();
    // enviarArquivoPorta of the transport, its messages shown through mostrarMensagem.
    bool enviarArquivoPorta(const QString& arquivo, const QString& porta);

protected:
    void run() override;

private:
    explicit TGeraEtiquetaTesteira(const TEtiqueta& etq);
    void mensagem(const QString& texto, int tamanhoFonte);
    void executar();
    bool imprimirCampos(const db::Value& descricao, const QString& sql, bool ativo);
    // The value and type of a statement parameter the job supplies; none for other names.
    std::optional<TParametrosEtiqueta> parametro(const QString& nome, bool modelo);
    // Creates the print file, new, in the private label folder (setting "label_dir"): "etiqueta_"
    // + label number, or with a time stamp while that name is taken; returns its name.
    QString criarArquivoImpressao(QFile& arquivo) const;

    db::ConnectParams params_;
    int empresa_ = 0;
    QString nomeConexao_;
    std::shared_ptr<db::Connection> conn_;
};

} // namespace desossa::labels
