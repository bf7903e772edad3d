/*
 * Reads a workstation's device configuration from the database, opens and closes the serial ports
 * and TCP clients it describes, and keeps serial settings in PORT.INI.
 * buscarParametrizacaoPeriferico fills one record, and the open functions take everything they
 * need from it; a record with Parametrizado false makes them load PORT.INI instead. A serial port
 * goes through fecharPorta before it is set up again, so the settings of a connected port are
 * stored before new ones replace them. A TCP client is only started here, and
 * aguardarConexaoBalanca has to be called afterwards to learn the outcome.
 * detectarPortaSerialBalanca reopens the port it is given under one name after another and may
 * write the name it finds back to the database.
 */
#include "devices/Rotinas.h"

#include "db/Query.h"
#include "devices/ComPort.h"
#include "devices/U_RotinaBalanca.h"
#include "frame/ModalSeam.h"
#include "frame/PastaPrivada.h"
#include "frame/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMessageBox>
#include <QTcpSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desossa::devices {

namespace {

// OK is both the only button and the default, so there is no answer to return to the caller.
void advertencia(const QString& texto)
{
    desossa::messageBox(MessageIcon::Warning,
                        QCoreApplication::translate("desossa::devices::Rotinas", ".:: Advertência ::."), texto,
                        QMessageBox::Ok, QMessageBox::Ok);
}

// The texts quote the port between double quotes.
QString portaIndisponivel(const QString& porta)
{
    // Shared by the serial ports and the TCP client; aguardarConexaoBalanca passes "host:port" as
    // the port name.
    return QCoreApplication::translate("desossa::devices::Rotinas",
                                       "Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.")
        .arg(porta);
}

// Item column over station column.
QString nvl(const char* coluna)
{
    // One arg call replaces every %1, so "porta" gives "coalesce(pbi.porta, p.porta) as porta".
    // The alias keeps the plain column name, which buscarParametrizacaoPeriferico uses to look the
    // field up.
    return QStringLiteral("coalesce(pbi.%1, p.%1) as %1").arg(QLatin1String(coluna));
}

// Builds the statement from fixed column lists, grouped by the table that supplies the value, and
// leaves the values to named parameters. With comItem the text contains :ITEM_BALANCA, so the
// caller must bind it exactly in that case.
QString sqlParametrizacao(bool comItem)
{
    // These columns exist in both tables: a null in the item falls back to the station's value,
    // while a 0 or an empty text in the item may still win over it.
    QStringList colunas;
    for (const char* c :
         {"armazena_buffer", "porta", "sleep", "caracter_estab", "caracter_zerada", "mascara_string_peso",
          "utiliza_estabilizacao_balanca", "tamanho_string", "numero_decimais", "inicio_string", "fim_string",
          "posicoes_peso", "posicoes_estab", "quantidade_verificacao_peso", "variacao_verificacao_peso",
          "bits_segundos", "bits_dados", "bits_parada", "paridade", "controle_fluxo", "intervalo_peso"})
        colunas << nvl(c);
    // The scale row b is reached through the item, so a station without items gets routine 'G', a
    // null capacity and buffer size 0, and its scale name comes from p.balanca.
    colunas << QStringLiteral("coalesce(b.nome_modelo_balanca, p.balanca) as balanca")
            << QStringLiteral("coalesce(b.rotina, 'G') as rotina") << QStringLiteral("b.capacidade")
            << QStringLiteral("coalesce(pbi.tamanho_buffer, 0) as tamanho_buffer")
            << QStringLiteral("coalesce(pbi.forma_envio_peso, b.forma_envio_peso) as forma_envio_peso")
            << QStringLiteral("coalesce(pbi.posicao_inicio_seq_pesagem, b.posicao_inicio_seq_pesagem) "
                              "as posicao_inicio_seq_pesagem")
            << QStringLiteral("coalesce(pbi.tamanho_seq_pesagem, b.tamanho_seq_pesagem) as tamanho_seq_pesagem");
    // Item columns with no station fallback: they are null when the station has no items.
    for (const char* c : {"comando_leitura_balanca", "protocolo_captura_peso", "comunicacao", "ip", "ip_porta",
                          "detectar_porta_serial", "id_parametro_balanca_item"})
        colunas << QStringLiteral("pbi.%1").arg(QLatin1String(c));
    // Station columns that an item cannot override; they are the same for each item of the
    // station.
    for (const char* c :
         {"utiliza_estabilizacao_balancao", "porta_leitor", "tipo_leitor", "string_inicio_leitor",
          "string_fim_leitor", "bits_segundos_leitor", "bits_dados_leitor", "bits_parada_leitor", "paridade_leitor",
          "controle_fluxo_leitor", "enviar_feedback_leitor_serial", "ativa_leitor_2", "porta_leitor_2",
          "tipo_leitor_2", "string_inicio_leitor_2", "string_fim_leitor_2", "bits_segundos_leitor_2",
          "bits_dados_leitor_2", "bits_parada_leitor_2", "paridade_leitor_2", "controle_fluxo_leitor_2",
          "env_feedback_leitor_serial_2", "porta_leitor_ph", "tipo_leitor_ph", "bits_segundos_leitor_ph",
          "bits_dados_leitor_ph", "bits_parada_leitor_ph", "paridade_leitor_ph", "controle_fluxo_leitor_ph",
          "utiliza_leitor_ph", "string_inicio_leitor_ph", "string_fim_leitor_ph", "tamanho_medicao_ph",
          "posicao_inicio_medicao_ph", "numero_decimais_medicao_ph", "usa_spool_impressao_etiqueta",
          "terminal_sem_porta_serial", "utiliza_rfid", "equip_clas_confirmacao_auto", "equip_clas_carc_ini_str",
          "equip_clas_carc_fim_str", "equip_clas_porta", "equip_clas_bits_segundos", "equip_clas_bits_dados",
          "equip_clas_bits_parada", "equip_clas_paridade", "equip_clas_controle_fluxo",
          "equip_clas_inicio_toucinho", "equip_clas_tamanho_toucinho", "equip_clas_inicio_lombo",
          "equip_clas_tamanho_lombo", "equip_clas_inicio_pcm", "equip_clas_tamanho_pcm",
          "trocar_prod_balanca_zerada", "porta_impressora_1", "porta_impressora_2", "terminal_dif",
          "id_parametro_balanca"})
        colunas << QStringLiteral("p.%1").arg(QLatin1String(c));
    // The left joins keep the station row when it has no items. The default filter must keep it
    // too: padrao is then null, and coalesce turns it into 1. An item with a null padrao counts as
    // a default as well. Only the first row is read, so with several defaults the order makes the
    // lowest item id win.
    return QStringLiteral("select ") + colunas.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n  from korvo_pcp.parametro_balanca p\n"
                          "  left join korvo_pcp.parametro_balanca_item pbi\n"
                          "    on pbi.id_parametro_balanca = p.id_parametro_balanca\n"
                          "  left join korvo_pcp.balanca b on b.id_balanca = pbi.id_balanca\n"
                          " where p.estacao = :NOME_ESTACAO\n"
                          "   and p.codigo_empresa = :CODIGO_EMPRESA\n") +
           (comItem ? QStringLiteral("   and pbi.id_parametro_balanca_item = :ITEM_BALANCA\n")
                    : QStringLiteral("   and coalesce(pbi.padrao, 1) = 1\n")) +
           QStringLiteral(" order by pbi.id_parametro_balanca_item");
}

// 1.0 and 1.5 are exact in binary, so comparing with == is reliable here. Anything else, 0
// included, means two stop bits.
TStopBits paradas(double bits)
{
    if (bits == 1.0)
        return TStopBits::sbOneStopBit;
    if (bits == 1.5)
        return TStopBits::sbOne5StopBits;
    return TStopBits::sbTwoStopBits;
}

// Space parity leaves the switch and shares the final return, which also covers a value outside
// the enumeration. With no default label the compiler can still warn about a new enumerator that
// is not handled.
TParityBits paridade(TParidadePeriferico p)
{
    switch (p) {
    case TParidadePeriferico::ppNenhum: return TParityBits::prNone;
    case TParidadePeriferico::ppPar: return TParityBits::prEven;
    case TParidadePeriferico::ppImpar: return TParityBits::prOdd;
    case TParidadePeriferico::ppMarca: return TParityBits::prMark;
    case TParidadePeriferico::ppEspaco: break;
    }
    return TParityBits::prSpace;
}

TFlowControl fluxo(TControleFluxo c)
{
    switch (c) {
    case TControleFluxo::cfHardware: return TFlowControl::fcHardware;
    case TControleFluxo::cfSoftware: return TFlowControl::fcSoftware;
    case TControleFluxo::cfNenhum: break;
    }
    return TFlowControl::fcNone;
}

// Narrower than the scale's check, which relies on baudRatePadrao alone: a reader configured with
// 57600, for example, keeps the rate its port already has.
bool taxaLeitor(int taxa)
{
    return taxa == 2400 || taxa == 4800 || taxa == 9600 || taxa == 14400 || taxa == 19200 || taxa == 38400;
}

// Port settings from the configuration; a rate outside the accepted ones and data bits
// outside 5..8 leave the port's values.
void configurar(TComSettings& s, const QString& porta, int taxa, bool leitor, int bitsDados, double bitsParada,
                TParidadePeriferico par, TControleFluxo fc)
{
    s.Port = porta;
    TBaudRate rate;
    // rate has no initial value, so it may be used only after baudRatePadrao has returned true.
    // The reader test comes first and skips that call for a rate a reader does not accept.
    if ((!leitor || taxaLeitor(taxa)) && baudRatePadrao(taxa, rate))
        s.BaudRate = rate;
    // The cast relies on TDataBits listing five to eight bits in order from zero: 5 becomes 0 and
    // 8 becomes 3.
    if (bitsDados >= 5 && bitsDados <= 8)
        s.DataBits = TDataBits(bitsDados - 5);
    // Unlike the rate and the data bits, these three are overwritten in every case; a stop bit
    // value of 0 selects two stop bits.
    s.StopBits = paradas(bitsParada);
    s.Parity = paridade(par);
    s.FlowControl = fluxo(fc);
}

QString arquivoPortIni()
{
    // pastaTemporaria already ends in '/', so the name is appended directly.
    return pastaTemporaria() + QStringLiteral("PORT.INI");
}

// Waits without running events (the port and socket calls that the configuration times).
void dormir(int ms)
{
    QThread::msleep(ms);
}

} // namespace

TParidadePeriferico paridadePeriferico(const QString& texto)
{
    const QString t = texto.toUpper();
    if (t == QLatin1String("NENHUM"))
        return TParidadePeriferico::ppNenhum;
    if (t == QLatin1String("PAR"))
        return TParidadePeriferico::ppPar;
    // The accented text needs QStringLiteral: QLatin1String would read the two UTF-8 bytes of the
    // first letter as two characters and never match.
    if (t == QStringLiteral("ÍMPAR"))
        return TParidadePeriferico::ppImpar;
    if (t == QLatin1String("MARCA"))
        return TParidadePeriferico::ppMarca;
    // Empty text ends here too and gives space parity, although a default-constructed record
    // starts with ppNenhum.
    return TParidadePeriferico::ppEspaco;
}

TControleFluxo controleFluxoPeriferico(const QString& texto)
{
    const QString t = texto.toUpper();
    if (t == QLatin1String("HARDWARE"))
        return TControleFluxo::cfHardware;
    if (t == QLatin1String("SOFTWARE"))
        return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

// Returns a default record, with Parametrizado false, when the query finds no row. Otherwise the
// first row is copied field by field and further rows are not read.
TParametrizacaoPeriferico buscarParametrizacaoPeriferico(int codigoEmpresa, const QString& nomeEstacao,
                                                         qint64 itemBalanca)
{
    TParametrizacaoPeriferico r;
    // The same test decides the SQL text here and the binding of ITEM_BALANCA below; the two must
    // stay in step, since the parameter exists only in the item variant.
    db::Query q(sqlParametrizacao(itemBalanca != 0));
    q.bind(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    if (itemBalanca != 0)
        q.bind(QStringLiteral("ITEM_BALANCA"), itemBalanca);
    q.open();
    if (q.eof())
        return r;

    // These helpers hold a reference to q and read its current row, so the query must stay open
    // and on that row until the record is filled.
    auto txt = [&](const char* c) { return q.field(QLatin1String(c)).asString(); };
    auto up = [&](const char* c) { return txt(c).toUpper(); };
    // Keeps at most one character; an empty text stays empty.
    auto chr1 = [&](const char* c) { return txt(c).left(1); };
    auto num = [&](const char* c) { return int(q.field(QLatin1String(c)).asInteger()); };
    auto i16 = [&](const char* c) { return std::int16_t(q.field(QLatin1String(c)).asInteger()); };
    auto real = [&](const char* c) { return q.field(QLatin1String(c)).asFloat(); };
    // Only exactly 1 counts as yes; any other number gives false.
    auto um = [&](const char* c) { return q.field(QLatin1String(c)).asInteger() == 1; };
    auto par = [&](const char* c) { return paridadePeriferico(txt(c)); };
    auto fc = [&](const char* c) { return controleFluxoPeriferico(txt(c)); };

    // Set only after a row was found; the open functions use it to choose between this record and
    // PORT.INI.
    r.Parametrizado = true;
    r.ArmazenaBuffer = um("armazena_buffer");
    r.Balanca = up("balanca");
    r.TipoRotinaBalanca = up("rotina");
    r.PortaComunicacao = up("porta");
    r.TempoEspera = num("sleep");
    r.CaracterEstab = chr1("caracter_estab");
    r.CaracterOsc = chr1("caracter_zerada");
    r.MascaraStringPeso = txt("mascara_string_peso");
    r.UtilizaEstabilizacaoBalanca = num("utiliza_estabilizacao_balanca");
    r.UtilizaEstabilizacaoBalancao = num("utiliza_estabilizacao_balancao");
    r.TamanhoBuffer = num("tamanho_buffer");
    r.TamanhoString = num("tamanho_string");
    r.NumeroDecimais = num("numero_decimais");
    r.CaracterInicio = num("inicio_string");
    r.CaracterFim = num("fim_string");
    r.PosicoesInicioPeso = num("posicoes_peso");
    r.PosicoesInicioEstab = num("posicoes_estab");
    r.QuantidadeVerificacaoPeso = num("quantidade_verificacao_peso");
    r.VariacaoVerificacaoPeso = double(num("variacao_verificacao_peso"));
    r.BitsSegundos = num("bits_segundos");
    r.BitsDados = num("bits_dados");
    r.BitsParada = real("bits_parada");
    r.Paridade = par("paridade");
    r.ControleFluxo = fc("controle_fluxo");
    r.IntervaloPeso = num("intervalo_peso");
    r.PortaComunicacaoLeitor = up("porta_leitor");
    r.TipoLeitor = txt("tipo_leitor");
    r.StringInicioLeitor = txt("string_inicio_leitor");
    r.StringFimLeitor = txt("string_fim_leitor");
    r.BitsSegundosLeitor = num("bits_segundos_leitor");
    r.BitsDadosLeitor = num("bits_dados_leitor");
    r.BitsParadaLeitor = real("bits_parada_leitor");
    r.ParidadeLeitor = par("paridade_leitor");
    r.ControleFluxoLeitor = fc("controle_fluxo_leitor");
    r.EnviarFeedBackLeitorSerial = num("enviar_feedback_leitor_serial");
    r.FormaEnvioPeso = num("forma_envio_peso");
    r.PosicaoInicioIndicadorPesagem = num("posicao_inicio_seq_pesagem");
    r.TamanhoIndicadorPesagem = num("tamanho_seq_pesagem");
    r.AtivaLeitor2 = num("ativa_leitor_2");
    r.PortaComunicacaoLeitor2 = up("porta_leitor_2");
    r.TipoLeitor2 = txt("tipo_leitor_2");
    r.StringInicioLeitor2 = txt("string_inicio_leitor_2");
    r.StringFimLeitor2 = txt("string_fim_leitor_2");
    r.BitsSegundosLeitor2 = num("bits_segundos_leitor_2");
    r.BitsDadosLeitor2 = num("bits_dados_leitor_2");
    r.BitsParadaLeitor2 = real("bits_parada_leitor_2");
    r.ParidadeLeitor2 = par("paridade_leitor_2");
    r.ControleFluxoLeitor2 = fc("controle_fluxo_leitor_2");
    r.EnviarFeedBackLeitorSerial2 = num("env_feedback_leitor_serial_2");
    r.PortaComunicacaoLeitorPH = up("porta_leitor_ph");
    r.TipoLeitorPH = txt("tipo_leitor_ph");
    r.BitsSegundosLeitorPH = num("bits_segundos_leitor_ph");
    r.BitsDadosLeitorPH = num("bits_dados_leitor_ph");
    r.BitsParadaLeitorPH = real("bits_parada_leitor_ph");
    r.ParidadeLeitorPH = par("paridade_leitor_ph");
    r.ControleFluxoLeitorPH = fc("controle_fluxo_leitor_ph");
    r.TerminalPossuiLeitorPH = num("utiliza_leitor_ph");
    r.StringInicioLeitorPH = txt("string_inicio_leitor_ph");
    r.StringFimLeitorPH = txt("string_fim_leitor_ph");
    r.TamanhoMedicaoPH = num("tamanho_medicao_ph");
    r.PosicaoInicioMedicaoPH = num("posicao_inicio_medicao_ph");
    r.NumeroDecimaisMedicaoPH = num("numero_decimais_medicao_ph");
    r.UsaSpoolImpressaoEtiqueta = um("usa_spool_impressao_etiqueta");
    r.TerminalSemPortaSerial = num("terminal_sem_porta_serial");
    r.utilizaRFID = num("utiliza_rfid");
    r.EquipClasConfirmacaoAuto = um("equip_clas_confirmacao_auto");
    r.EquipClasCarcIniStr = txt("equip_clas_carc_ini_str");
    r.EquipClasCarcFimStr = txt("equip_clas_carc_fim_str");
    r.EquipClasPortaComunicacao = up("equip_clas_porta");
    r.EquipClasBitsSegundos = num("equip_clas_bits_segundos");
    r.EquipClasBitsDados = num("equip_clas_bits_dados");
    r.EquipClasBitsParada = double(num("equip_clas_bits_parada"));
    r.EquipClasParidade = par("equip_clas_paridade");
    r.EquipClasControleFluxo = fc("equip_clas_controle_fluxo");
    r.PosicaoInicialToucinho = i16("equip_clas_inicio_toucinho");
    r.TamanhoToucinho = i16("equip_clas_tamanho_toucinho");
    r.PosicaoInicialLombo = i16("equip_clas_inicio_lombo");
    r.TamanhoLombo = i16("equip_clas_tamanho_lombo");
    r.PosicaoCarneMagra = i16("equip_clas_inicio_pcm");
    r.TamanhoCarneMagra = i16("equip_clas_tamanho_pcm");
    r.ComandoLeituraPrix = i16("comando_leitura_balanca");
    // Comes from the same column as protocoloCapturaPeso below, so the two fields are equal after
    // loading.
    r.protocoloBalancaPrix = i16("protocolo_captura_peso");
    r.trocarProdBalancaZerada = i16("trocar_prod_balanca_zerada");
    r.protocoloCapturaPeso = i16("protocolo_captura_peso");
    r.portaImpressora1 = txt("porta_impressora_1");
    r.portaImpressora2 = txt("porta_impressora_2");
    r.balancaComunicacao = txt("comunicacao");
    r.balancaIP = txt("ip");
    // Narrowed to unsigned 16 bits rather than through i16: port 40000 stays 40000 instead of
    // turning negative.
    r.balancaIpPorta = std::uint16_t(q.field(QStringLiteral("ip_porta")).asInteger());
    r.terminalDIF = i16("terminal_dif");
    r.detectar_porta_serial = i16("detectar_porta_serial");
    // The ids are held as double, which is exact for whole numbers up to 2^53;
    // gravarPortaSerialBalanca binds this one again as it is.
    r.id_parametro_balanca_item = real("id_parametro_balanca_item");
    r.id_parametro_balanca = real("id_parametro_balanca");
    // The capacity text is in kilograms with an explicit point: "150" gives 150000 grams and "1.5"
    // gives 1500. Text that does not convert becomes 0, which dentroDaCapacidade takes as no
    // limit.
    r.CapacidadeGramas = gramasDoTexto(txt("capacidade"), 0).value_or(0);
    return r;
}

// The component's class chooses the path. qobject_cast gives null for a null pointer as well, so a
// null component ends in the unknown device warning. Only a serial port that was opened and
// cleared returns true.
bool abrirPortaBalanca(QObject* componente, const TParametrizacaoPeriferico& registro)
{
    if (auto* porta = qobject_cast<TComPort*>(componente)) {
        // Closing comes before the settings change, because fecharPorta stores the ones in use.
        // Without a configuration, LoadSettings then reads the file after that store.
        fecharPorta(porta);
        if (registro.Parametrizado)
            configurar(porta->settings(), registro.PortaComunicacao, registro.BitsSegundos, false,
                       registro.BitsDados, registro.BitsParada, registro.Paridade, registro.ControleFluxo);
        else
            porta->LoadSettings(arquivoPortIni());
        // An empty name returns without a warning; the user is told only about a named port that
        // cannot be used.
        if (registro.PortaComunicacao.isEmpty())
            return false;
        // A trial open that lets the user be warned by port name; a failure of Open itself further
        // down returns false silently.
        if (!portaExiste(registro.PortaComunicacao)) {
            advertencia(portaIndisponivel(registro.PortaComunicacao));
            return false;
        }
        try {
            porta->Open();
            // Drops what was buffered before this point, so the first reading does not start with
            // old bytes.
            porta->ClearBuffer(true, true);
            return true;
        } catch (const EComPort&) {
            return false;
        }
    }
    if (auto* cliente = qobject_cast<QTcpSocket*>(componente)) {
        // abort drops an earlier connection or attempt at once, without sending pending data.
        // connectToHost below needs an unconnected socket and refuses one that is still connecting
        // or connected.
        cliente->abort();
        dormir(250);
        // Kept as dynamic properties under these exact names so that aguardarConexaoBalanca, which
        // does not receive the record, can name the address in its warning.
        cliente->setProperty("Host", registro.balancaIP);
        cliente->setProperty("Port", int(registro.balancaIpPorta));
        // A host name is looked up in the background; a failed lookup leaves the client
        // unconnected, which aguardarConexaoBalanca reports.
        cliente->connectToHost(registro.balancaIP, quint16(registro.balancaIpPorta));
        if (cliente->state() == QAbstractSocket::UnconnectedState)
            advertencia(QCoreApplication::translate("desossa::devices::Rotinas",
                                                    "Não foi possível abrir a porta de comunicação \"%1:%2\n%3")
                            .arg(registro.balancaIP, QString::number(registro.balancaIpPorta), cliente->errorString()));
        return false;
    }
    advertencia(QCoreApplication::translate("desossa::devices::Rotinas",
                                            "Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"));
    return false;
}

// Follows the serial path of abrirPortaBalanca with the reader's fields, and adds the packet that
// frames the received data. A missing device is reported before a configured record touches the
// port's settings.
bool abrirPortaLeitor(TComPort& porta, TComDataPacket& pacote, const TParametrizacaoPeriferico& registro)
{
    fecharPorta(&porta);
    QString nome = registro.PortaComunicacaoLeitor;
    if (!registro.Parametrizado) {
        // Loaded before the existence test because here the port name itself comes from the file,
        // not from the record.
        porta.LoadSettings(arquivoPortIni());
        nome = porta.Port();
    }
    if (!portaExiste(nome)) {
        advertencia(QCoreApplication::translate("desossa::devices::Rotinas",
                                                "Leitor Serial parametrizado \"%1\" não existe ou está indisponível.")
                        .arg(nome));
        return false;
    }
    // Passing true for leitor restricts the rate to those of taxaLeitor.
    if (registro.Parametrizado)
        configurar(porta.settings(), registro.PortaComunicacaoLeitor, registro.BitsSegundosLeitor, true,
                   registro.BitsDadosLeitor, registro.BitsParadaLeitor, registro.ParidadeLeitor,
                   registro.ControleFluxoLeitor);
    // The packet gets its port and delimiters before Open, so data arriving right after opening
    // already meets the right start and stop strings. They come from the record even when the port
    // settings came from PORT.INI.
    pacote.setComPort(&porta);
    pacote.setStartString(registro.StringInicioLeitor);
    pacote.setStopString(registro.StringFimLeitor);
    try {
        porta.Open();
        porta.ClearBuffer(true, true);
        return true;
    } catch (const EComPort&) {
        return false;
    }
}

void salvarConfiguracaoPorta(TComPort& porta, const QString& pasta, const QString& arquivo)
{
    // Trimming only decides whether the folder is blank; a folder that is not blank is used
    // exactly as given. "/tmp" and "/tmp/" both lead to "/tmp/PORT.INI".
    QString destino = pasta.trimmed().isEmpty() ? pastaTemporaria() : pasta;
    if (!destino.endsWith(QLatin1Char('/')))
        destino += QLatin1Char('/');
    porta.StoreSettings(destino + arquivo);
}

// Does nothing for a null pointer, another class, a port that is not connected or a socket that is
// already unconnected, so calling it twice is harmless.
void fecharPorta(QObject* componente)
{
    if (auto* porta = qobject_cast<TComPort*>(componente)) {
        if (!porta->Connected())
            return;
        // Saved while the port is still open, with the settings it was running with; a port that
        // is not connected returns above and leaves the file alone.
        salvarConfiguracaoPorta(*porta, QString(), QStringLiteral("PORT.INI"));
        porta->ClearBuffer(true, true);
        porta->Close();
    } else if (auto* cliente = qobject_cast<QTcpSocket*>(componente)) {
        // Also while looking the host up or connecting: such a client connects later.
        if (cliente->state() != QAbstractSocket::UnconnectedState)
            cliente->abort();
    }
}

// Tests by really opening the device: this fails when it is missing, when access is denied or when
// another process has put the terminal in exclusive mode. The descriptor is closed before
// returning, so a following Open does not compete with it.
bool portaExiste(const QString& nome)
{
    const QByteArray caminho = QFile::encodeName(caminhoPortaSerial(nome));
    // O_NONBLOCK keeps open from waiting for a carrier signal, O_NOCTTY keeps the port from
    // becoming the controlling terminal, and O_CLOEXEC keeps child processes from inheriting the
    // descriptor.
    const int fd = ::open(caminho.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // fstat examines the descriptor that was opened, not the name again, and S_ISCHR turns away an
    // ordinary file or anything else that is not a character device.
    const bool dispositivo = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
    ::close(fd);
    return dispositivo;
}

bool aguardarConexaoBalanca(QTcpSocket& cliente)
{
    // The sleep blocks this thread, so the socket advances only inside processEvents. Other
    // pending events run there too, so slots of the caller may be entered before this returns. The
    // state is tested only at the end, which makes the wait about 600 ms even for a fast
    // connection.
    for (int i = 0; i < 2; ++i) {
        dormir(300);
        QCoreApplication::processEvents();
    }
    if (cliente.state() == QAbstractSocket::ConnectedState)
        return true;
    // Uses the properties set by abrirPortaBalanca; a client that never went through it is
    // reported as ":0".
    advertencia(portaIndisponivel(cliente.property("Host").toString() + QLatin1Char(':') +
                                  QString::number(cliente.property("Port").toInt())));
    return false;
}

// An empty result means either that the port did not open or that nothing arrived. After a
// successful open the port stays open under the new name.
QString lerPortaSerial(TComPort& porta, const QString& nome)
{
    // Closed directly and not through fecharPorta, which would store PORT.INI at every probe.
    porta.Close();
    porta.setPort(nome);
    try {
        porta.Open();
    } catch (const EComPort&) {
        return QString();
    }
    QByteArray lido;
    // Stops at the first read that brings bytes, so the result may be only part of a frame. A
    // silent port takes about 124 ms.
    for (int i = 0; i < 31 && lido.isEmpty(); ++i)
        lido = porta.ReadStr(1024, 4);
    // Latin-1 maps each byte to one character, so no byte is lost or merged.
    return QString::fromLatin1(lido);
}

// Any received byte counts as the scale answering; the content is not examined. With all 21 probes
// silent the calling thread is held for about 2.6 seconds. Afterwards the port carries the last
// name tried, which is the found one on success.
void detectarPortaSerialBalanca(const TParametrizacaoPeriferico& registro, TComPort& porta)
{
    if (registro.detectar_porta_serial != 1)
        return;
    QString encontrada;
    if (!lerPortaSerial(porta, porta.Port()).isEmpty())
        encontrada = porta.Port();
    // The loop condition skips the search when the current name already answered, and ends it at
    // the first COM name that does.
    for (int n = 1; encontrada.isEmpty() && n <= 20; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        if (!lerPortaSerial(porta, nome).isEmpty())
            encontrada = nome;
    }
    if (encontrada.isEmpty()) {
        desossa::showWarning(QCoreApplication::translate("desossa::devices::Rotinas",
                                                         "Atenção! Balança não localizada! Verifique se a Balança "
                                                         "está ligada e conectada na Estação de Trabalho!!"));
        return;
    }
    // The database is written only when the name differs from the configured one. The record is
    // const and keeps the old name, so the caller has to load it again to see the new one.
    if (encontrada != registro.PortaComunicacao)
        gravarPortaSerialBalanca(registro, encontrada);
}

void gravarPortaSerialBalanca(const TParametrizacaoPeriferico& registro, const QString& porta)
{
    // A blank name is ignored, so it cannot replace the stored one.
    if (porta.trimmed().isEmpty())
        return;
    // The select is run for the effect of the database function; open executes it and the result
    // row is not read.
    db::Query q(QStringLiteral("select korvo_pcp_pkg_parametro_balanca_item.setar_porta_serial_balanca("
                               ":p_id_parametro_balanca_item, :p_porta)"));
    q.bind(QStringLiteral("p_id_parametro_balanca_item"), registro.id_parametro_balanca_item);
    q.bind(QStringLiteral("p_porta"), porta);
    q.open();
}

QString pastaTemporaria()
{
    return desossa::pastaTrabalho() + QLatin1Char('/');
}

QString somenteNumeros(const QString& text)
{
    // Compares with '0' to '9' rather than using isDigit, which would accept digits of other
    // scripts. "12.345-6" gives "123456", and text without digits gives an empty string.
    QString result;
    result.reserve(text.size());
    for (QChar ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            result.append(ch);
    return result;
}

void configurarPortaLeitor(TComPort& porta)
{
    // Closed without fecharPorta, since PORT.INI is written after the dialog with the settings it
    // leaves.
    if (porta.Connected())
        porta.Close();
    porta.ShowSetupDialog();
    // Stored before opening, so the chosen settings remain in the file even when Open throws. That
    // exception goes to the caller, unlike in the open functions above.
    salvarConfiguracaoPorta(porta, QString(), QStringLiteral("PORT.INI"));
    porta.Open();
    porta.ClearBuffer(true, true);
}

} // namespace desossa::devices
