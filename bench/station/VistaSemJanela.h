#pragma once

// The station's view without windows, for the station object driven by benches, tools and tests.

#include "station/estacao/VistaEstacao.h"

#include <QString>
#include <QStringList>

namespace bancada {

// The station's view without windows: the controls kept in memory, every message kept, the
// other areas' steps doing nothing; a confirmation reads the weight, the entry mode and the
// label printer port set here, with the weighing open.
class VistaSemJanela : public desossa::station::VistaEstacao {
  public:
    desossa::station::ControlesLeitura controles;
    desossa::station::FormaEntrada forma = desossa::station::FormaEntrada::Leitor;
    double peso = 0;
    bool pesagemManual = false;
    QString porta;
    QStringList mostrados; // every message shown, simplified
    int recusas = 0;       // decisions that showed a message
    int sonsDeErro = 0;    // decisions that played the error sound
    int pesosConfirmados = 0;
    int gravacoes = 0; // recordings that reached their finishing steps (recorded or rolled back)

    desossa::station::ControlesLeitura controlesLeitura() const override { return controles; }
    void aplicarControlesLeitura(const desossa::station::ControlesLeitura& c) override { controles = c; }
    void mostrar(const desossa::station::Decisao& d) override {
        for (const desossa::station::Aviso& a : d.avisos)
            mostrados << a.texto.simplified();
        if (!d.avisos.empty())
            ++recusas;
        if (d.som == desossa::station::Decisao::Som::Erro)
            ++sonsDeErro;
    }
    void pintar() override {}
    void selecionarProduto() override {}
    bool selecionarOrdemProducao(const db::Value&) override { return true; }
    void limpaDados() override {}
    void atualizaGrids() override {}
    void abrirPesagem(bool) override {}
    void mostrarPainelLeitura(bool) override {}
    void liberarPesagem() override {}
    void bloquearEstacao() override {}
    void ajustarFormaEntrada(desossa::station::FormaEntrada, bool, const QString&) override {}
    void descartarNulosLeitor() override {}
    void limparBufferLeitor() override {}
    void descartarResumoCancelado() override {}
    desossa::station::EtiquetasRastreadas* etiquetasRastreadas(bool, bool) override { return nullptr; }
    void lido(desossa::station::FocoAposLeitura) override {}
    desossa::station::ControlesPallet controlesPallet() const override { return {}; }
    void progresso(int, int) override {}
    void habilitarConfirma(bool) override {}
    void zerarTaras() override {}
    desossa::station::confirmacao::EntradaConfirmacao entradaConfirmacao(bool remetentePacote) const override {
        desossa::station::confirmacao::EntradaConfirmacao e;
        e.edit6 = controles.etiqueta;
        e.edit6Focavel = true;
        e.panelEtiquetaVisivel = true;
        e.edit3 = controles.produto;
        e.confirmaHabilitado = true;
        e.forma = forma;
        e.pesagemAberta = true;
        e.remetentePacote = remetentePacote;
        e.tipoLeitor = QStringLiteral("S");
        return e;
    }
    desossa::station::confirmacao::EntradaGravacao entradaGravacao() const override {
        desossa::station::confirmacao::EntradaGravacao g;
        g.peca.forma = forma;
        g.peca.etiqueta = controles.etiqueta;
        g.pesoDigitado = peso;
        g.pesagemManual = pesagemManual;
        g.produto = controles.produto;
        g.descricaoProduto = controles.descricaoProduto;
        g.qtdeRestanteProduto = 1000000;
        g.restantes = 1000000;
        g.tipoLeitor = QStringLiteral("S");
        g.portaImpressora = porta;
        return g;
    }
    void inicioConfirmacao(const desossa::station::confirmacao::InicioConfirmacao& inicio) override {
        controles.etiqueta = inicio.edit6;
    }
    void pressionarF1() override {}
    void pesoConfirmado() override { ++pesosConfirmados; }
    void finalizarGravacao() override { ++gravacoes; }
    void fecharConfirmacao(bool) override {}
    void passosFinais() override {}
    void liberarResumoEtiquetas() override {}
    void testaNumeracaoPecas() override {}
    bool perguntar(const QString&) override { return true; }
    void aplicarProduto(const QString& codigoProduto) override { controles.produto = codigoProduto; }
    void recarregarPesagens() override {}
};

} // namespace bancada
