// Spanish and English translations: complete .ts files, embedded .qm files, language switching.
#include "db/Query.h"
#include "frame/Library.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Erro.h"
#include "frame/U_MensagemPadrao.h"
#include "framework/U_PesquisaGlobal5.h"
#include "tests/support/DbFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One message element of a .ts file. translationType is the type attribute of its translation:
// empty when the translation is finished, otherwise a word such as "unfinished".
struct TsMessage {
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString translationType;
};

struct TsFile {
    QString language;
    std::vector<TsMessage> messages;
};

// The text of the current element; lupdate writes control characters as <byte value="xd"/>.
QString readText(QXmlStreamReader& xml)
{
    QString out;
    // The reader already stands on the element's start tag, so depth begins at 1 and reaches 0 at
    // the matching end tag. The reader is left there, ready for readTs to go on; atEnd() also
    // stops the loop on malformed XML.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            out += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.name() == QLatin1String("byte")) {
                const QString v = xml.attributes().value(QLatin1String("value")).toString();
                // An 'x' prefix means hexadecimal, otherwise the value is decimal: "xd" is cut to
                // "d" and gives 13, the same carriage return as "13".
                out += v.startsWith(QLatin1Char('x')) ? QChar(v.mid(1).toUShort(nullptr, 16)) : QChar(v.toUShort());
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return out;
}

// Collects the messages in one forward pass, relying on the order of the elements: a context's
// name comes before its messages, and source and comment before translation. Failures here are
// non-fatal, so the caller may get a partial or empty list.
TsFile readTs(const QString& name)
{
    QFile file(QStringLiteral(DESOSSA_I18N_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    TsFile ts;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto tag = xml.name();
        if (tag == QLatin1String("TS")) {
            ts.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (tag == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (tag == QLatin1String("message")) {
            // Starting from a fresh struct keeps a message without a comment element from
            // inheriting the comment of the message before it.
            message = TsMessage{context, {}, {}, {}, {}};
        } else if (tag == QLatin1String("source")) {
            message.source = readText(xml);
        } else if (tag == QLatin1String("comment")) {
            message.comment = readText(xml);
        } else if (tag == QLatin1String("translation")) {
            message.translationType = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = readText(xml);
            // The translation is the element that completes a message, so the message is stored
            // here and not at its end tag.
            ts.messages.push_back(message);
        }
    }
    // A syntax error also ends the loop above; without this check a broken file would look like a
    // shorter one.
    EXPECT_FALSE(xml.hasError()) << name.toStdString() << ": " << xml.errorString().toStdString();
    return ts;
}

// The %1..%n placeholders of a text, sorted, each once.
std::string placeholders(const QString& text)
{
    // "%2 of %1, %1" gives "%1 %2", so a translation may reorder or repeat placeholders but not
    // lose or add one. "%n" is the count of a plural text.
    static const QRegularExpression re(QStringLiteral("%(\\d+|n)"));
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    out.sort();
    out.removeDuplicates();
    return out.join(QLatin1Char(' ')).toStdString();
}

// An accelerator: '&' before a character other than '&'.
bool hasAccelerator(const QString& text)
{
    // "&Yes" matches at the start of the text. "A && B" does not: the first '&' is followed by
    // another and the second is preceded by one, which is how a literal ampersand is written.
    static const QRegularExpression re(QStringLiteral("(^|[^&])&[^&]"));
    return re.match(text).hasMatch();
}

std::string where(const TsMessage& m)
{
    return (m.context + QStringLiteral(" / ") + m.source).toStdString();
}

struct Language {
    int number;
    const char* tsFile;
    const char* qmFile;
    const char* tsLanguage;
};

// It stands in the namespace of Language so that googletest finds it by argument-dependent lookup
// and shows the file name instead of raw bytes.
void PrintTo(const Language& lang, std::ostream* os)
{
    *os << lang.tsFile;
}

// Language 1 is absent because it shows the source texts themselves and has no translation file
// here.
const Language kTranslated[] = {
    {2, "desossa_es.ts", ":/i18n/desossa_es.qm", "es_ES"},
    {3, "desossa_en.ts", ":/i18n/desossa_en.qm", "en_US"},
};

class Translation : public ::testing::TestWithParam<Language> {};

TEST_P(Translation, EveryMessageIsTranslatedWithTheSourcePlaceholdersAndAccelerators)
{
    const Language& lang = GetParam();
    const TsFile ts = readTs(QLatin1String(lang.tsFile));
    EXPECT_EQ(ts.language, QLatin1String(lang.tsLanguage));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(ts.messages.empty());
    for (const TsMessage& m : ts.messages) {
        EXPECT_TRUE(m.translationType.isEmpty()) << where(m) << " is " << m.translationType.toStdString();
        EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where(m);
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << where(m);
        EXPECT_EQ(hasAccelerator(m.translation), hasAccelerator(m.source)) << where(m);
    }
}

// The .qm file is first loaded directly, to show that the resource is in the binary, and then used
// through the module. The .ts file supplies the expected texts, so an outdated .qm fails here.
TEST_P(Translation, EmbeddedFileLoadsAndTheActiveLanguageShowsEveryTranslation)
{
    const Language& lang = GetParam();
    QTranslator embedded;
    ASSERT_TRUE(embedded.load(QLatin1String(lang.qmFile)));
    EXPECT_FALSE(embedded.isEmpty());

    const TsFile ts = readTs(QLatin1String(lang.tsFile));
    desossa::TDataModule_Library module;
    module.setActiveLanguage(lang.number);
    EXPECT_EQ(module.activeLanguage(), lang.number);
    for (const TsMessage& m : ts.messages) {
        // These byte arrays must stay alive during the call, since translate() receives plain
        // pointers into them.
        const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8(), comment = m.comment.toUtf8();
        // The comment tells apart equal sources within a context. A message without one is looked
        // up with a null pointer.
        EXPECT_EQ(QCoreApplication::translate(context, source, comment.isEmpty() ? nullptr : comment.constData()),
                  m.translation)
            << where(m);
    }
    // Back in language 1 every lookup must return its source, which shows that the earlier
    // translation is no longer active.
    module.setActiveLanguage(1);
    for (const TsMessage& m : ts.messages)
        EXPECT_EQ(QCoreApplication::translate(m.context.toUtf8(), m.source.toUtf8()), m.source) << where(m);
}

// "desossa_" has 8 characters, so substr(8, 2) of "desossa_es.ts" is "es" and the test names end
// in /es and /en.
INSTANTIATE_TEST_SUITE_P(Languages, Translation, ::testing::ValuesIn(kTranslated),
                         [](const auto& info) { return std::string(info.param.tsFile).substr(8, 2); });

TEST(TranslationFiles, BothLanguagesTranslateTheSameMessages)
{
    // The 0x1f separator keeps different splits apart: "ab" + "c" and "a" + "bc" would otherwise
    // give the same key. Sorting ignores the order in the files, but duplicates still count.
    auto keys = [](const TsFile& ts) {
        QStringList out;
        for (const TsMessage& m : ts.messages)
            out << m.context + QLatin1Char('\x1f') + m.source + QLatin1Char('\x1f') + m.comment;
        out.sort();
        return out;
    };
    EXPECT_EQ(keys(readTs(QStringLiteral("desossa_es.ts"))), keys(readTs(QStringLiteral("desossa_en.ts"))));
}

struct Switch {
    int language;
    const char* fechar;   // context menu item of the error window
    const char* caption;  // caption of the standard message window
    const char* yes;      // standard Yes button of a message box
};

TEST(LanguageSwitch, WindowTextsFollowTheActiveLanguage)
{
    // The order matters: English comes again after Portuguese, and 9 follows English, so a number
    // out of range must bring Portuguese back rather than leave the last language in place.
    const Switch cases[] = {
        {3, "Close", "Message", "&Yes"},  {2, "Cerrar", "Mensaje", "&Sí"},    {1, "Fechar", "Mensagem", "&Sim"},
        {3, "Close", "Message", "&Yes"},  {9, "Fechar", "Mensagem", "&Sim"}, // out of range: Portuguese
    };
    desossa::TDataModule_Library module;
    for (const Switch& c : cases) {
        SCOPED_TRACE(c.language);
        module.setActiveLanguage(c.language);
        EXPECT_EQ(QCoreApplication::translate("desossa::TF_Erro", "Fechar"), QString::fromUtf8(c.fechar));
        // The window and the message box are built anew in each pass, after the switch, so they
        // take their texts in the language just set.
        desossa::TF_MensagemPadrao window;
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
        QMessageBox box;
        // button() returns null for a standard button that was not added, so this must come first.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
    }
    module.setActiveLanguage(1);
}

class HostLanguage : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The host's own handle is adopted by DBSync.
        db::registry::remove(QStringLiteral("Data_Base"));
    }
    void TearDown() override
    {
        // The library was given the handle of hostConn, so it goes before the base fixture ends.
        desossa::Library::destroy();
        DbTest::TearDown();
    }
};

TEST_F(HostLanguage, GlobalWindowsBuiltAtLoadShowTheLanguageOfDBSync)
{
    // The windows are registered before the first call of instance() in this test.
    for (const desossa::GlobalWindow& g : desossa::globalWindows())
        desossa::Library::registerGlobal(g.name, g.create);
    desossa::Library& library = desossa::Library::instance();
    struct Case {
        const char* language;
        const char* searchCaption;
        const char* errorOk;
    };
    const Case cases[] = {{"2", "Búsqueda ", "&Aceptar"}, {"3", "Search ", "&OK"}, {"1", "Pesquisa ", "&OK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is stored as text in the session row, and the row must exist before DBSync
        // is called on the same connection.
        db::Query row(hostConn, QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) "
                                               "values ('*BDE*LANGUAGE', :v, 1)"));
        row.bind("v", QString::fromLatin1(c.language));
        row.exec();
        library.DBSync(hostConn->handle());
        // The next line dereferences the window, so a null pointer has to stop the test here.
        ASSERT_NE(desossa::F_PesquisaGlobal5(), nullptr);
        EXPECT_EQ(desossa::F_PesquisaGlobal5()->windowTitle(), QString::fromUtf8(c.searchCaption));
        EXPECT_EQ(library.F_Erro()->B_OK->text(), QString::fromUtf8(c.errorOk));
    }
}

} // namespace
