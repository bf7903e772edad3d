#include "devices/ComPort.h"

#include "devices/ComSetupDialog.h"
#include "devices/PortIni.h"
#include "frame/ModalSeam.h"
#include "frame/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>

namespace desossa::devices {

namespace {

struct TaxaPadrao {
    TBaudRate rate;
    int valor;
};
const TaxaPadrao kTaxas[] = {
    {TBaudRate::br110, 110},       {TBaudRate::br300, 300},       {TBaudRate::br600, 600},
    {TBaudRate::br1200, 1200},     {TBaudRate::br2400, 2400},     {TBaudRate::br4800, 4800},
    {TBaudRate::br9600, 9600},     {TBaudRate::br14400, 14400},   {TBaudRate::br19200, 19200},
    {TBaudRate::br38400, 38400},   {TBaudRate::br56000, 56000},   {TBaudRate::br57600, 57600},
    {TBaudRate::br115200, 115200}, {TBaudRate::br128000, 128000}, {TBaudRate::br256000, 256000},
};

} // namespace

int valorBaudRate(const TComSettings& s)
{
    for (const auto& t : kTaxas)
        if (t.rate == s.BaudRate)
            return t.valor;
    return s.CustomBaudRate;
}

bool baudRatePadrao(int valor, TBaudRate& rate)
{
    for (const auto& t : kTaxas)
        if (t.valor == valor) {
            rate = t.rate;
            return true;
        }
    return false;
}

namespace {

// The configuration keeps port names upper-cased: each part of the path that does not exist
// as written takes the entry of its folder that matches it without regard to case.
QString resolverSemCaixa(const QString& caminho)
{
    if (QFileInfo::exists(caminho))
        return caminho;
    QString atual = QStringLiteral("/");
    const QStringList partes = caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& parte : partes) {
        QDir pasta(atual);
        QString escolhida = parte;
        if (!pasta.exists(parte)) {
            const QStringList entradas = pasta.entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
            for (const QString& e : entradas)
                if (e.compare(parte, Qt::CaseInsensitive) == 0) {
                    escolhida = e;
                    break;
                }
        }
        atual = pasta.filePath(escolhida);
    }
    return atual;
}

} // namespace

QString caminhoPortaSerial(const QString& nome)
{
    if (nome.startsWith(QLatin1Char('/')))
        return resolverSemCaixa(nome);
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(nome);
    if (m.hasMatch()) {
        const QString configurado =
            desossa::setting(QStringLiteral("serial/COM") + m.captured(1)).toString().trimmed();
        if (!configurado.isEmpty())
            return configurado;
        return QStringLiteral("/dev/ttyS") + QString::number(m.captured(1).toInt() - 1);
    }
    return resolverSemCaixa(QStringLiteral("/dev/") + nome);
}

TComPort::TComPort(QObject* parent) : QObject(parent), m_port(std::make_unique<QSerialPort>())
{
    connect(m_port.get(), &QSerialPort::readyRead, this, &TComPort::onReadyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onError(int(e)); });
}

TComPort::~TComPort() = default;

void TComPort::aplicarConfiguracao()
{
    // Each setting on its own: a refused one (pseudo-terminal) leaves the device's value.
    m_port->setBaudRate(valorBaudRate(m_settings));
    static const QSerialPort::DataBits bits[] = {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                                 QSerialPort::Data8};
    m_port->setDataBits(bits[int(m_settings.DataBits)]);
    static const QSerialPort::Parity paridades[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                    QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                    QSerialPort::SpaceParity};
    m_port->setParity(paridades[int(m_settings.Parity)]);
    static const QSerialPort::StopBits paradas[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                    QSerialPort::TwoStop};
    m_port->setStopBits(paradas[int(m_settings.StopBits)]);
    static const QSerialPort::FlowControl fluxos[] = {QSerialPort::HardwareControl, QSerialPort::SoftwareControl,
                                                      QSerialPort::NoFlowControl, QSerialPort::NoFlowControl};
    m_port->setFlowControl(fluxos[int(m_settings.FlowControl)]);
    m_port->clearError();
}

void TComPort::Open()
{
    if (m_port->isOpen())
        return;
    m_port->setPortName(caminhoPortaSerial(m_settings.Port));
    // Open plainly first; the port's own settings follow one by one.
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QString erro = m_port->errorString();
        m_port->clearError();
        throw EComPort(tr("Não foi possível abrir a porta %1: %2").arg(m_settings.Port, erro).toStdString());
    }
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(false);
    aplicarConfiguracao();
    emit afterOpen();
}

void TComPort::Close()
{
    if (m_port->isOpen())
        m_port->close();
}

bool TComPort::Connected() const
{
    return m_port->isOpen();
}

void TComPort::ClearBuffer(bool input, bool output)
{
    if (!m_port->isOpen())
        return;
    if (input) {
        m_port->clear(QSerialPort::Input);
        m_port->readAll();
    }
    if (output)
        m_port->clear(QSerialPort::Output);
}

QByteArray TComPort::ReadStr(int maxLen, int timeoutMs)
{
    if (!m_port->isOpen())
        return QByteArray();
    m_leituraSincrona = true;
    if (m_port->bytesAvailable() == 0)
        m_port->waitForReadyRead(timeoutMs);
    m_leituraSincrona = false;
    if (!m_port->isOpen())
        return QByteArray();
    return m_port->read(maxLen);
}

qint64 TComPort::WriteStr(const QByteArray& data)
{
    if (!m_port->isOpen())
        return -1;
    const qint64 n = m_port->write(data);
    m_port->flush();
    return n;
}

bool TComPort::StoreSettings(const QString& iniFile) const
{
    return gravarConfiguracaoIni(iniFile, objectName(), m_settings);
}

void TComPort::LoadSettings(const QString& iniFile)
{
    lerConfiguracaoIni(iniFile, objectName(), m_settings);
}

bool TComPort::ShowSetupDialog()
{
    TF_ConfiguracaoPortaSerial dialogo(m_settings);
    if (desossa::seam().execWindow(dialogo) != QDialog::Accepted)
        return false;
    m_settings = dialogo.configuracao();
    if (m_port->isOpen())
        aplicarConfiguracao();
    return true;
}

void TComPort::vincularPacote(bool vincular)
{
    m_pacotes += vincular ? 1 : -1;
    if (m_pacotes > 0 && m_port->isOpen() && m_port->bytesAvailable() > 0)
        onReadyRead();
}

void TComPort::onReadyRead()
{
    if (m_leituraSincrona || m_pacotes <= 0)
        return;
    const QByteArray dados = m_port->readAll();
    if (!dados.isEmpty())
        emit dataReceived(dados);
}

void TComPort::onError(int error)
{
    // A vanished device repeats these errors until the port is closed: close at the first.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (!m_port->isOpen())
        return;
    m_port->close();
    emit closedByError();
}

QList<QByteArray> TDivisorPacotes::alimentar(const QByteArray& dados)
{
    QList<QByteArray> pacotes;
    m_buffer.append(dados);
    for (;;) {
        if (!m_dentro) {
            if (!StartString.isEmpty()) {
                const qsizetype i = m_buffer.indexOf(StartString);
                if (i < 0) {
                    manterInicioCortado();
                    break;
                }
                m_buffer.remove(0, i);
            }
            if (m_buffer.isEmpty())
                break;
            m_dentro = true;
        }
        if (StopString.isEmpty()) {
            if (m_buffer.size() > StartString.size())
                pacotes.append(IncludeStrings ? m_buffer : m_buffer.mid(StartString.size()));
            m_buffer.clear();
            m_dentro = false;
            break;
        }
        const qsizetype fim = m_buffer.indexOf(StopString, StartString.size());
        // A start string before the stop string begins the packet again: what came before it
        // was no packet (a checksum byte after the previous stop can equal the start).
        if (!StartString.isEmpty()) {
            const qsizetype reinicio = m_buffer.indexOf(StartString, StartString.size());
            if (reinicio >= 0 && (fim < 0 || reinicio < fim)) {
                m_buffer.remove(0, reinicio);
                continue;
            }
        }
        if (fim < 0) {
            if (m_buffer.size() > LimitePacote) {
                manterInicioCortado();
                m_dentro = false;
            }
            break;
        }
        const qsizetype tamanho = fim + StopString.size();
        pacotes.append(IncludeStrings ? m_buffer.left(tamanho)
                                      : m_buffer.mid(StartString.size(), fim - StartString.size()));
        m_buffer.remove(0, tamanho);
        m_dentro = false;
    }
    return pacotes;
}

void TDivisorPacotes::manterInicioCortado()
{
    m_buffer = StartString.isEmpty() ? QByteArray() : m_buffer.right(StartString.size() - 1);
}

void TDivisorPacotes::limpar()
{
    m_buffer.clear();
    m_dentro = false;
}

TComDataPacket::TComDataPacket(QObject* parent) : QObject(parent) {}

TComDataPacket::~TComDataPacket()
{
    setComPort(nullptr);
}

void TComDataPacket::setComPort(TComPort* port)
{
    if (m_port == port)
        return;
    if (m_port) {
        disconnect(m_conexao);
        m_port->vincularPacote(false);
    }
    m_divisor.limpar();
    m_port = port;
    if (m_port) {
        m_conexao = connect(m_port, &TComPort::dataReceived, this, &TComDataPacket::receber);
        m_port->vincularPacote(true);
    }
}

QString TComDataPacket::StartString() const
{
    return QString::fromLatin1(m_divisor.StartString);
}

QString TComDataPacket::StopString() const
{
    return QString::fromLatin1(m_divisor.StopString);
}

void TComDataPacket::setStartString(const QString& s)
{
    m_divisor.StartString = s.toLatin1();
    m_divisor.limpar();
}

void TComDataPacket::setStopString(const QString& s)
{
    m_divisor.StopString = s.toLatin1();
    m_divisor.limpar();
}

void TComDataPacket::receber(const QByteArray& dados)
{
    for (const QByteArray& p : m_divisor.alimentar(dados))
        emit Packet(QString::fromLatin1(p));
}

} // namespace desossa::devices
