#pragma once

#include "devices/ComPort.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace desossa::devices {

// A Windows-style INI file: "[section]" lines and "key=value" lines. Section and key names
// match without regard to case; an empty section name ("[]") is a section like any other.
// Writing keeps every other section, key and its order.
class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key);
    // Writes the file; false when it cannot be written.
    bool UpdateFile() const;

private:
    struct Entrada {
        QString chave;
        QString valor;
    };
    struct Secao {
        QString nome;
        QVector<Entrada> entradas;
    };
    const Secao* secao(const QString& nome) const;

    QString m_arquivo;
    QVector<Secao> m_secoes;
};

// Stores the basic group of a port under its section: Port, BaudRate (CustomBaudRate only
// when BaudRate is "Custom"), StopBits, DataBits, Parity, FlowControl. False when the file
// cannot be written.
bool gravarConfiguracaoIni(const QString& fileName, const QString& section, const TComSettings& s);
// Reads the basic group: values match without regard to case, an unknown value takes the
// key's default, a missing key leaves the current setting.
void lerConfiguracaoIni(const QString& fileName, const QString& section, TComSettings& s);

// Texts of the PORT.INI values.
QString textoBaudRate(TBaudRate rate);
QString textoStopBits(TStopBits bits);
QString textoDataBits(TDataBits bits);
QString textoParity(TParityBits parity);
QString textoFlowControl(TFlowControl flow);

} // namespace desossa::devices
