#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <stdexcept>

class QSerialPort;

namespace desossa::devices {

// Serial port settings of the basic group (the group kept in PORT.INI).
enum class TBaudRate {
    brCustom, br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000,
    br57600, br115200, br128000, br256000
};
enum class TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum class TParityBits { prNone, prOdd, prEven, prMark, prSpace };
// fcCustom: the individual line settings, which are all off here (no DTR/RTS, CTS/DSR or
// XON/XOFF), so it behaves as fcNone.
enum class TFlowControl { fcHardware, fcSoftware, fcNone, fcCustom };

struct TComSettings {
    QString Port = QStringLiteral("COM1");
    TBaudRate BaudRate = TBaudRate::br9600;
    int CustomBaudRate = 9600;
    TStopBits StopBits = TStopBits::sbOneStopBit;
    TDataBits DataBits = TDataBits::dbEight;
    TParityBits Parity = TParityBits::prNone;
    TFlowControl FlowControl = TFlowControl::fcCustom;

    bool operator==(const TComSettings&) const = default;
};

// Baud rate as a number (CustomBaudRate for brCustom); the enumeration value of a standard
// rate, or nothing.
int valorBaudRate(const TComSettings& s);
bool baudRatePadrao(int valor, TBaudRate& rate);

// Linux device of a port name:
//  - a name beginning with '/' is a path, used as it is;
//  - "COMn" (any case, n >= 1) is the device named by the setting "serial/COMn" when it is
//    set, otherwise /dev/ttyS<n-1>;
//  - any other name is a device under /dev ("ttyUSB0" -> /dev/ttyUSB0).
// Paths match the file system without regard to case ("/DEV/TTYUSB0" -> /dev/ttyUSB0),
// because the configuration stores port names upper-cased.
QString caminhoPortaSerial(const QString& nome);

// A failure of the port itself: missing, busy, refused.
class EComPort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A serial port with the settings of the basic group. Settings that the device refuses
// (a pseudo-terminal takes neither 7 data bits nor parity) are kept but not applied, so
// opening does not fail for them. The port closes itself on the first read or resource
// error (the other end went away).
class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    TComSettings& settings() { return m_settings; }
    const TComSettings& settings() const { return m_settings; }
    void setSettings(const TComSettings& s) { m_settings = s; }
    QString Port() const { return m_settings.Port; }
    void setPort(const QString& port) { m_settings.Port = port; }

    // Opens the port; EComPort when the device cannot be opened.
    void Open();
    void Close();
    bool Connected() const;
    void ClearBuffer(bool input, bool output);
    // Waits up to timeoutMs for data and returns at most maxLen bytes (empty when none).
    QByteArray ReadStr(int maxLen, int timeoutMs);
    qint64 WriteStr(const QByteArray& data);

    // Basic group in an INI file, section = objectName().
    bool StoreSettings(const QString& iniFile) const;
    void LoadSettings(const QString& iniFile);
    // The setup dialog (through the modal seam); true when accepted and applied.
    bool ShowSetupDialog();

    // Data packets bound to this port take the received bytes; without one they stay in the
    // port for ReadStr.
    void vincularPacote(bool vincular);

signals:
    void dataReceived(const QByteArray& data);
    void afterOpen();
    // Closed by itself after a read or resource error.
    void closedByError();

private:
    void onReadyRead();
    void onError(int error);
    void aplicarConfiguracao();

    TComSettings m_settings;
    std::unique_ptr<QSerialPort> m_port;
    int m_pacotes = 0;
    bool m_leituraSincrona = false;
};

// Splits a byte stream into packets that begin with the start string and end with the stop
// string (an empty start: a packet begins with the first byte after the previous one; an
// empty stop: every received piece after the start is a packet). A start string that comes
// again before the stop string begins the packet there; an unfinished packet longer than
// LimitePacote bytes is dropped.
class TDivisorPacotes {
public:
    QByteArray StartString;
    QByteArray StopString;
    bool IncludeStrings = false;
    qsizetype LimitePacote = 64 * 1024;

    QList<QByteArray> alimentar(const QByteArray& dados);
    void limpar();
    // Bytes held for a packet not yet complete.
    qsizetype pendentes() const { return m_buffer.size(); }

private:
    // Keeps only what may be the beginning of a start string cut in two.
    void manterInicioCortado();

    QByteArray m_buffer;
    bool m_dentro = false;
};

// The data-packet component bound to a TComPort.
class TComDataPacket : public QObject {
    Q_OBJECT
public:
    explicit TComDataPacket(QObject* parent = nullptr);
    ~TComDataPacket() override;

    // Binds to a port (nullptr unbinds); partial data of the previous port is dropped.
    void setComPort(TComPort* port);
    TComPort* ComPort() const { return m_port; }

    QString StartString() const;
    QString StopString() const;
    void setStartString(const QString& s);
    void setStopString(const QString& s);
    bool IncludeStrings() const { return m_divisor.IncludeStrings; }
    void setIncludeStrings(bool include) { m_divisor.IncludeStrings = include; }
    void ResetBuffer() { m_divisor.limpar(); }

signals:
    // One packet as 8-bit text widened.
    void Packet(const QString& packet);

private:
    void receber(const QByteArray& dados);

    QPointer<TComPort> m_port;
    QMetaObject::Connection m_conexao;
    TDivisorPacotes m_divisor;
};

} // namespace desossa::devices
