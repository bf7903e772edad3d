#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace desossa::labels {

// An error of the label code with the operator's text.
class ErroEtiqueta : public std::runtime_error {
public:
    explicit ErroEtiqueta(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// Character set a sender writes to a device or file ("the system's 8-bit code page" is
// ISO-8859-1 here; characters outside it become '?').
enum class Codificacao { Utf8, Latin1 };
QByteArray codificar(const QString& texto, Codificacao cod);

// A failure of one stage of an output, so that senders can say which one failed.
class ErroSaida : public std::runtime_error {
public:
    enum class Etapa { Abertura, Escrita, Fechamento };
    ErroSaida(Etapa etapa, const QString& detalhe) : std::runtime_error(detalhe.toStdString()), etapa(etapa) {}
    Etapa etapa;
};

// An opened printer destination. escrever and fechar throw ErroSaida.
class Saida {
public:
    virtual ~Saida() = default;
    virtual void escrever(const QString& texto) = 0;
    virtual void fechar() = 0;
};

// Opens a device or file port with the given character set. "LPTn", "PRN" and "COMn" (any
// case) are devices that must exist and are never created: the setting "printer/<NAME>" (a
// device path or "tcp://host:port"; PRN without a setting of its own is LPT1), otherwise
// /dev/usb/lp<n-1> or /dev/ttyS<n-1>. A port or setting "tcp://host:port" is a network
// printer: the bytes go raw over one TCP connection. Any other name is a file port: a path
// (relative to pastaImpressora()) or a file of that name in pastaImpressora(), created or
// overwritten, never through a symbolic link; it must be a regular file or a character device.
// Devices are opened and written without blocking; writing waits at most the setting
// "printer/device_timeout_ms" (default 5000) for the device to take the label.
std::unique_ptr<Saida> abrirDispositivo(const QString& porta, Codificacao cod);

// The private folder of the printer ports' files ("PORT.INI", "PORTIMPRESSORA.INI") and of
// the file ports: "impressora" in the working folder (pastaTrabalho()).
QString pastaImpressora();

// A label text with nothing printable (blanks and line ends only).
bool semConteudo(const QString& texto);
// Opens a plain-text job on the module's current printer (the default queue until
// ImprimirSpoolRaw selects another). The job is submitted by fechar(); a Saida destroyed
// without fechar() submits nothing.
std::unique_ptr<Saida> abrirImpressoraTexto();

// The module's current printer queue; empty = the spooler's default queue.
QString impressoraAtual();

// Sends one label text to a port; raises ErroEtiqueta with
// "Problemas ao abrir conexão com a porta <port> da impressora !" on any failure of a device,
// file or text printer and for a blank text (sent nowhere), and the spooler's error of
// ImprimirSpoolRaw for "GENERIC".
void EnviarImpressora(const QString& texto, const QString& porta);

// A raw job ("RAW") with the text's UTF-8 bytes on the first queue whose name contains the
// fragment (ignoring letter case), which becomes the current printer; on the current printer
// when none matches. Raises ErroEtiqueta when there is no queue or the spooler refuses the job.
void ImprimirSpoolRaw(const QString& fragmento, const QString& texto);

// Sends a print file: its lines joined without separators, then CR LF, in ISO-8859-1. Shows
// each problem through `mensagem` and returns true when one was shown or the file is missing.
// A file with nothing printable sends nothing and is an error.
bool enviarArquivoPorta(const QString& arquivo, const QString& porta,
                        const std::function<void(const QString&)>& mensagem);

} // namespace desossa::labels
