#pragma once

#include <QString>

#include <vector>

namespace desossa::station {

// Entry fields of the station that a decision may clear and focus.
enum class Campo {
    Nenhum,
    Produto,        // Edit3
    Lote,           // Edit4
    Peso,           // Edit2
    Peca,           // Edit1
    Etiqueta,       // Edit6
    QtdManual,      // nEdtQtdManual
    TaraCarretilha, // NumEdit1
    TaraGancheira,  // edtTaraGancheira
    OrdemProducao,  // cmbOrdemProducao
};

// One operator message, shown by the window through the modal seam.
struct Aviso {
    enum class Janela {
        Mensagem,       // ExibeMensagem(texto, fonte)
        MensagemPadrao, // ExibeMensagemPadrao(texto, fonte, somErro)
        Erro,           // error box
        Atencao,        // warning box
        Informacao,     // information box
        Confirmacao,    // TF_Mensagem: the text in its main panel at size fonte, only its OK button
        Recusa,         // the weighing refusal window TF_MensagensPesagemDesossa at size fonte
        ErroProcesso,   // the error box titled ".:: Erro ::."
    };
    Janela janela = Janela::Mensagem;
    QString texto;
    int fonte = 0;
    bool somErro = false; // MensagemPadrao only
};

// What a unit decided: whether the action goes on, and what the window must show.
// Units decide and write (log rows included); they never show a window themselves.
struct Decisao {
    enum class Som { Nenhum, Ok, Erro }; // TocarSom(0) / TocarSom(1)

    bool aceita = true;
    std::vector<Aviso> avisos; // in the order they are shown
    Som som = Som::Nenhum;     // played before the messages
    Campo limpar = Campo::Nenhum;
    Campo focar = Campo::Nenhum;
    QString log; // the weighing-log text of a refusal window, written when the operator cancels it

    static Decisao ok() { return {}; }
    // The usual refusal: error sound, one message window, the field cleared and focused.
    static Decisao recusa(const QString& texto, int fonte, Campo campo = Campo::Nenhum) {
        Decisao d;
        d.aceita = false;
        d.som = Som::Erro;
        d.avisos.push_back({Aviso::Janela::Mensagem, texto, fonte, false});
        d.limpar = campo;
        d.focar = campo;
        return d;
    }
    // The refusal window of a weighing: error sound, the window at size fonte, its log text.
    static Decisao recusaPesagem(const QString& texto, int fonte, const QString& log) {
        Decisao d;
        d.aceita = false;
        d.som = Som::Erro;
        d.avisos.push_back({Aviso::Janela::Recusa, texto, fonte, false});
        d.log = log;
        return d;
    }
    // The confirmation dialog at size fonte with the error sound.
    static Decisao dialogo(const QString& texto, int fonte) {
        Decisao d;
        d.aceita = false;
        d.som = Som::Erro;
        d.avisos.push_back({Aviso::Janela::Confirmacao, texto, fonte, false});
        return d;
    }
};

} // namespace desossa::station
