#pragma once

#include "db/Query.h"
#include "framework/U_Single_Form5.h"

#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QTimer;
class QToolButton;

enum class TPrograma { EntradaProducao, SaidaProducao };

// Production stop control: records the stops of this workstation (manual or after the idle
// time) and stays up, full screen, until the operator gives the reason.
class TF_ControleParadaProducao : public desossa::TF_Single_Form5 {
    Q_OBJECT

public:
    // A running process as the logoff sees it.
    struct Processo {
        qint64 pid = 0;
        QString executavel; // file name of the executable
    };
    // Listing and ending the host's processes; replaceable so that tests end nothing.
    struct ControleProcessos {
        std::function<std::vector<Processo>()> listar;
        std::function<void(qint64 pid)> terminar;
    };
    // The processes of the current user, read from /proc, and SIGTERM.
    static ControleProcessos controleProcessosDoSistema();

    // Posted to a module window, counts as operator input for the idle watch.
    static constexpr QEvent::Type EventoAtividade = QEvent::Type(1025);

    explicit TF_ControleParadaProducao(QWidget* parent = nullptr);
    ~TF_ControleParadaProducao() override;

    void gerenciarParada(TPrograma programa, qint64 linhaProducaoDefault);
    void atualizaLinhaProducao(qint64 novaLinha);
    void setIdTabelaPCP(qint64 idTabelaPCP);
    void ativaParadaProducao();

    // Handlers.
    void TimerOciosoTimer();
    void B_VoltarClick();
    void B_LogoffClick();
    void categoriaClick(int index); // a category tile
    void motivoClick(int index);    // a reason tile

    // The server clock (DataServidor); replaceable so tests control time.
    void setRelogioServidor(std::function<QDateTime()> relogio) { relogioServidor_ = std::move(relogio); }
    void setControleProcessos(ControleProcessos controle) { controleProcessos_ = std::move(controle); }

    QTimer* TimerOcioso = nullptr;
    QTimer* TimerCronometro = nullptr;
    QLabel* lblCronometro = nullptr;
    QLabel* lblDataHoraInicio = nullptr;
    QLabel* lblLinhaProducao = nullptr;
    QLabel* lblEstacaoTrabalho = nullptr;
    QLabel* lblOperador = nullptr;
    QListWidget* gridCategorias = nullptr;
    QListWidget* gridMotivos = nullptr;
    QToolButton* B_Voltar = nullptr;
    QToolButton* B_Logoff = nullptr;

    db::Query Q_ControleParadaProducao;
    db::Query Q_CategoriaParada;
    db::Query Q_CategoriaParadaMotivo;

    TPrograma programaAtivo = TPrograma::EntradaProducao;
    QString nomeTerminal;
    qint64 vIdLinhaProducaoAtiva = 0;
    qint64 vIdTabelaPCP = 0;
    QDateTime dataInicial;
    qint64 vUltimaCategoriaParadaSelecionada = 0;
    qint64 vUltimoMotivoParadaSelecioado = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void iniciaParada(bool comMensagens);
    void abreParadasAbertas();
    void exibeParada();
    void atualizaCronometro();
    void listaMotivos();
    void limpaTiles(QListWidget* tiles);
    bool janelaDoModulo(QWidget* janela) const;
    bool pertenceAoModulo(QObject* object) const;
    bool moduloEmUso() const;
    void filaVazia();
    void instalaVigiaOciosidade();
    void removeVigiaOciosidade();

    std::function<QDateTime()> relogioServidor_;
    ControleProcessos controleProcessos_;
    int tempoOciosoMs_ = 30000;
    bool vigiando_ = false;
    QMetaObject::Connection ociosoConnection_;
    // Windows without an owner in the module that opened while the module was in use: its
    // message, question and error boxes.
    QList<QPointer<QWidget>> janelasAbertasPeloModulo_;
};
