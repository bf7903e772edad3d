/*
 * Stores serial port settings as readable text in an INI file and reads them back. TIniFile loads
 * the whole file into an ordered list of sections, edits work on that copy, and nothing reaches
 * the disk until UpdateFile(). The text tables translate between enumeration values and file
 * texts, and the same tables supply the captions of the setup dialog. Saving rereads the file
 * first, so entries of other sections are carried over, while reading changes only the settings
 * whose keys are present.
 */
#include "devices/PortIni.h"

#include <QFile>
#include <QSaveFile>


namespace desossa::devices {

namespace {

// Each table is indexed by its enumeration's numeric value, so entries must keep the enumeration's
// order. For example, "9600" is at position 7 and is read back as TBaudRate(7).
const char* const kBaud[] = {"Custom", "110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
                             "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
const char* const kStop[] = {"1", "1.5", "2"};
const char* const kData[] = {"5", "6", "7", "8"};
const char* const kParity[] = {"None", "Odd", "Even", "Mark", "Space"};
const char* const kFlow[] = {"Hardware", "Software", "None", "Custom"};

// Index of the text in the table (case-insensitive); the default index when unknown.
template <std::size_t N> int indice(const char* const (&tabela)[N], const QString& texto, int padrao)
{
    for (std::size_t i = 0; i < N; ++i)
        if (texto.compare(QLatin1String(tabela[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return padrao;
}

const QString kPadrao = QStringLiteral("\x01"); // marks a missing key

} // namespace

// These lookups do no range check: the value passed must be a declared enumerator, or the read
// goes outside the table.
QString textoBaudRate(TBaudRate rate) { return QLatin1String(kBaud[int(rate)]); }
QString textoStopBits(TStopBits bits) { return QLatin1String(kStop[int(bits)]); }
QString textoDataBits(TDataBits bits) { return QLatin1String(kData[int(bits)]); }
QString textoParity(TParityBits parity) { return QLatin1String(kParity[int(parity)]); }
QString textoFlowControl(TFlowControl flow) { return QLatin1String(kFlow[int(flow)]); }

TIniFile::TIniFile(const QString& fileName) : m_arquivo(fileName)
{
    QFile f(fileName);
    // A file that cannot be opened leaves the object empty, so reads return their defaults and a
    // later UpdateFile() can create it.
    if (!f.open(QIODevice::ReadOnly))
        return;
    Secao* atual = nullptr;
    const QList<QByteArray> linhas = f.readAll().split('\n');
    for (const QByteArray& bruta : linhas) {
        const QString linha = QString::fromUtf8(bruta).trimmed();
        // Blank lines and comment lines are not kept in memory, so UpdateFile() writes the file
        // without them.
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            m_secoes.append(Secao{linha.mid(1, linha.size() - 2).trimmed(), {}});
            // Appending a section may move the list's storage, so the pointer is taken again after
            // each append.
            atual = &m_secoes.last();
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Skips entries ahead of the first section, lines without an equals sign and lines with an
        // empty key.
        if (atual == nullptr || igual <= 0)
            continue;
        // Only the first equals sign separates: "A=B=C" gives key A with value B=C.
        atual->entradas.append(Entrada{linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()});
    }
}

const TIniFile::Secao* TIniFile::secao(const QString& nome) const
{
    // Names match regardless of case, and when a section is repeated the first one is used for
    // reading and writing alike.
    for (const Secao& s : m_secoes)
        if (s.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Secao* s = secao(section))
        for (const Entrada& e : s->entradas)
            if (e.chave.compare(key, Qt::CaseInsensitive) == 0)
                return e.valor;
    return defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Secao* s = const_cast<Secao*>(secao(section));
    if (s == nullptr) {
        m_secoes.append(Secao{section, {}});
        s = &m_secoes.last();
    }
    for (Entrada& e : s->entradas)
        if (e.chave.compare(key, Qt::CaseInsensitive) == 0) {
            // Replacing in place keeps the entry's position and the key's original spelling; a new
            // key goes to the end of its section.
            e.valor = value;
            return;
        }
    s->entradas.append(Entrada{key, value});
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    if (Secao* s = const_cast<Secao*>(secao(section)))
        s->entradas.removeIf([&](const Entrada& e) { return e.chave.compare(key, Qt::CaseInsensitive) == 0; });
}

bool TIniFile::UpdateFile() const
{
    QByteArray texto;
    for (const Secao& s : m_secoes) {
        if (!texto.isEmpty())
            texto += '\n';
        texto += '[' + s.nome.toUtf8() + "]\n";
        for (const Entrada& e : s.entradas)
            texto += e.chave.toUtf8() + '=' + e.valor.toUtf8() + '\n';
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves the previous file intact. A write error is remembered and makes commit() return
    // false, which is why the result of write() is not tested.
    QSaveFile f(m_arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(texto);
    return f.commit();
}

bool gravarConfiguracaoIni(const QString& fileName, const QString& section, const TComSettings& s)
{
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("Port"), s.Port);
    ini.WriteString(section, QStringLiteral("BaudRate"), textoBaudRate(s.BaudRate));
    // A custom rate is kept only alongside the "Custom" choice; deleting it otherwise prevents an
    // old number from lingering in the section.
    if (s.BaudRate == TBaudRate::brCustom)
        ini.WriteString(section, QStringLiteral("CustomBaudRate"), QString::number(s.CustomBaudRate));
    else
        ini.DeleteKey(section, QStringLiteral("CustomBaudRate"));
    ini.WriteString(section, QStringLiteral("StopBits"), textoStopBits(s.StopBits));
    ini.WriteString(section, QStringLiteral("DataBits"), textoDataBits(s.DataBits));
    ini.WriteString(section, QStringLiteral("Parity"), textoParity(s.Parity));
    ini.WriteString(section, QStringLiteral("FlowControl"), textoFlowControl(s.FlowControl));
    return ini.UpdateFile();
}

void lerConfiguracaoIni(const QString& fileName, const QString& section, TComSettings& s)
{
    const TIniFile ini(fileName);
    // The marker separates a missing key from one stored with an empty value: a missing key leaves
    // the caller's setting alone, while an empty Port is taken as it is.
    auto ler = [&](const char* chave) { return ini.ReadString(section, QLatin1String(chave), kPadrao); };
    QString v = ler("Port");
    if (v != kPadrao)
        s.Port = v;
    // A known text selects its enumerator and an unknown one falls back to a fixed value: "19200"
    // gives position 9, while "12345" gives br9600.
    if ((v = ler("BaudRate")) != kPadrao)
        s.BaudRate = TBaudRate(indice(kBaud, v, int(TBaudRate::br9600)));
    if ((v = ler("CustomBaudRate")) != kPadrao) {
        bool ok = false;
        const int taxa = v.toInt(&ok);
        // Text that is not a whole number, or does not fit an int, becomes 9600.
        s.CustomBaudRate = ok ? taxa : 9600;
    }
    if ((v = ler("StopBits")) != kPadrao)
        s.StopBits = TStopBits(indice(kStop, v, int(TStopBits::sbOneStopBit)));
    if ((v = ler("DataBits")) != kPadrao)
        s.DataBits = TDataBits(indice(kData, v, int(TDataBits::dbEight)));
    if ((v = ler("Parity")) != kPadrao)
        s.Parity = TParityBits(indice(kParity, v, int(TParityBits::prNone)));
    // Unknown flow control text falls back to fcCustom, not to the "None" entry.
    if ((v = ler("FlowControl")) != kPadrao)
        s.FlowControl = TFlowControl(indice(kFlow, v, int(TFlowControl::fcCustom)));
}

} // namespace desossa::devices
