#pragma once

#include <QString>

#include <cstdint>

class QObject;
class QTcpSocket;

namespace desossa::devices {

class TComPort;
class TComDataPacket;

enum class TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum class TControleFluxo { cfNenhum, cfHardware, cfSoftware };

// Texts of the configuration, compared upper-cased: "NENHUM", "PAR", "ÍMPAR", "MARCA",
// anything else space; "NENHUM", "HARDWARE", "SOFTWARE", anything else none.
TParidadePeriferico paridadePeriferico(const QString& texto);
TControleFluxo controleFluxoPeriferico(const QString& texto);

// The workstation's device configuration: scale item over station row.
struct TParametrizacaoPeriferico {
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString TipoRotinaBalanca;
    QString PortaComunicacao;
    int TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    int UtilizaEstabilizacaoBalanca = 1;
    int UtilizaEstabilizacaoBalancao = 1;
    int TamanhoBuffer = 0;
    int TamanhoString = 0;
    int NumeroDecimais = 0;
    int CaracterInicio = 0;
    int CaracterFim = 0;
    int PosicoesInicioPeso = 0;
    int PosicoesInicioEstab = 0;
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0.0;
    int BitsSegundos = 0;
    int BitsDados = 0;
    double BitsParada = 0.0;
    TParidadePeriferico Paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxo = TControleFluxo::cfNenhum;
    int IntervaloPeso = 0;
    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0.0;
    TParidadePeriferico ParidadeLeitor = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial = 0;
    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;
    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0.0;
    TParidadePeriferico ParidadeLeitor2 = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;
    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0.0;
    TParidadePeriferico ParidadeLeitorPH = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = TControleFluxo::cfNenhum;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;
    bool UsaSpoolImpressaoEtiqueta = false;
    int TerminalSemPortaSerial = 0;
    int utilizaRFID = 0;
    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    int EquipClasBitsSegundos = 0;
    int EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0.0;
    TParidadePeriferico EquipClasParidade = TParidadePeriferico::ppNenhum;
    TControleFluxo EquipClasControleFluxo = TControleFluxo::cfNenhum;
    std::int16_t PosicaoInicialToucinho = 0;
    std::int16_t TamanhoToucinho = 0;
    std::int16_t PosicaoInicialLombo = 0;
    std::int16_t TamanhoLombo = 0;
    std::int16_t PosicaoCarneMagra = 0;
    std::int16_t TamanhoCarneMagra = 0;
    std::int16_t ComandoLeituraPrix = 0;
    std::int16_t protocoloBalancaPrix = 0;
    std::int16_t trocarProdBalancaZerada = 0;
    std::int16_t protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;
    QString balancaIP;
    std::uint16_t balancaIpPorta = 0; // unsigned: every TCP port fits
    std::int16_t terminalDIF = 0;
    std::int16_t detectar_porta_serial = 0;
    double id_parametro_balanca_item = 0;
    double id_parametro_balanca = 0;
    qint64 CapacidadeGramas = 0; // capacity of the scale model; 0: no limit
};

// The configuration of a workstation's scale item (0: the default item, or the station row
// alone when it has no items).
TParametrizacaoPeriferico buscarParametrizacaoPeriferico(int codigoEmpresa, const QString& nomeEstacao,
                                                         qint64 itemBalanca = 0);

// Opens the scale connection: a TComPort (true when opened) or a QTcpSocket (connection
// started; always false). Any other component: warning, false.
bool abrirPortaBalanca(QObject* componente, const TParametrizacaoPeriferico& registro);
bool abrirPortaLeitor(TComPort& porta, TComDataPacket& pacote, const TParametrizacaoPeriferico& registro);
// Stores the port's basic group in pasta/arquivo (a blank folder: pastaTemporaria). Failures
// are ignored.
void salvarConfiguracaoPorta(TComPort& porta, const QString& pasta, const QString& arquivo);
// Closes a connected serial port (storing PORT.INI) or an active TCP client.
void fecharPorta(QObject* componente);
// True when the port's device can be opened for reading and writing and nobody else holds it.
bool portaExiste(const QString& nome);
// Waits 2 x 300 ms, running pending events; true when the client is connected.
bool aguardarConexaoBalanca(QTcpSocket& cliente);
// Reopens the port under the name and returns what it receives in about 31 x 4 ms.
QString lerPortaSerial(TComPort& porta, const QString& nome);
// With detectar_porta_serial = 1, finds the port where the scale talks (its current name,
// then COM1..COM20) and stores a new one.
void detectarPortaSerialBalanca(const TParametrizacaoPeriferico& registro, TComPort& porta);
void gravarPortaSerialBalanca(const TParametrizacaoPeriferico& registro, const QString& porta);
// Working folder of the workstation (PORT.INI), ending in '/': the setting "work_dir", or
// pastaEstado(). A private folder (pastaPrivada): created 0700 when missing, ErroPastaPrivada
// when another user owns it or others may write to it.
QString pastaTemporaria();
QString somenteNumeros(const QString& text);

// Runs the reader setup dialog for a closed or open port, stores PORT.INI in the working
// folder and opens the port with clean buffers (EComPort when it cannot be opened).
void configurarPortaLeitor(TComPort& porta);

} // namespace desossa::devices
