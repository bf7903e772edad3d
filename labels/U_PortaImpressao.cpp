/*
 * Lets an operator pick a printer port and keeps the choice in small files of the printer folder.
 * TF_PortaImpressao stores its port as one plain line that portaArquivoIni cuts by position, while
 * TF_PesagemQuarteioImpressora uses QSettings keys and writes its port back when it closes. Both
 * fill the same kind of editable combo, so what counts is the text in it, not the selected item.
 */
#include "labels/U_PortaImpressao.h"

#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "framework/Gallery.h"
#include "labels/Transporte.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace desossa::labels {

namespace {

QString arquivoImpressora(const char* nome)
{
    return QDir(pastaImpressora()).filePath(QLatin1String(nome));
}

QString portIni()
{
    return arquivoImpressora("PORT.INI");
}

// The combo is editable, so setCurrentText accepts a port outside the list, such as LPT9, instead
// of ignoring it.
QComboBox* comboPortas(QWidget* pai, const QString& grupo, const QStringList& itens, QVBoxLayout* layout)
{
    auto* box = new QGroupBox(grupo, pai);
    auto* l = new QVBoxLayout(box);
    auto* combo = new QComboBox(box);
    combo->setObjectName(QStringLiteral("ComboBox1"));
    combo->setEditable(true);
    combo->addItems(itens);
    l->addWidget(combo);
    layout->addWidget(box);
    return combo;
}

} // namespace

bool existeArquivoPortaIni()
{
    return QFile::exists(portIni());
}

QString portaArquivoIni()
{
    QFile f(portIni());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString linha = QString::fromLatin1(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Skips the 7 characters of "[PORTA]"; trimmed() then drops the blank that b_OKClick writes
    // after them. A line of 7 characters or fewer gives an empty port.
    return linha.mid(7).trimmed();
}

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Porta Impressão"));
    setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    ComboBox1 = comboPortas(this, tr("Porta"),
                            {"PRN", "TSPRN", "GENERIC", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"},
                            layout);
    b_OK = new QPushButton(tr("&OK"), this);
    b_OK->setObjectName(QStringLiteral("b_OK"));
    b_OK->setToolTip(tr("Confirma a Porta de Impressão"));
    layout->addWidget(b_OK);
    connect(b_OK, &QPushButton::clicked, this, guardedSlot(this, &TF_PortaImpressao::b_OKClick));
}

void TF_PortaImpressao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs at each show, so a reopened dialog picks up the port now in the file; with no
    // file the combo keeps its text.
    guarded(this, [&] { FormShow(); });
}

void TF_PortaImpressao::FormShow()
{
    if (existeArquivoPortaIni())
        ComboBox1->setCurrentText(portaArquivoIni());
}

void TF_PortaImpressao::b_OKClick()
{
    if (ComboBox1->currentText().isEmpty()) {
        showError(tr("A porta de impressão não foi selecionada!"));
        return;
    }
    const QString arquivo = portIni();
    QFile::remove(arquivo);
    QFile f(arquivo);
    // A failed open or write raises before accept(), so the dialog is not closed as if the port
    // had been saved. toLatin1 matches the fromLatin1 used for reading.
    if (!f.open(QIODevice::WriteOnly) || f.write((QStringLiteral("[PORTA] ") + ComboBox1->currentText()).toLatin1()) < 0)
        throw std::runtime_error(f.errorString().toStdString());
    f.close();
    accept();
}

TF_PesagemQuarteioImpressora::TF_PesagemQuarteioImpressora(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Impressora"));
    setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    ComboBox1 = comboPortas(this, tr("Porta Impressora"),
                            {"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"}, layout);
    // Item 0, PRN, becomes the text that the lookup below falls back to when the key is absent.
    ComboBox1->setCurrentIndex(0);
    QSettings ini(portIni(), QSettings::IniFormat);
    ComboBox1->setCurrentText(
        ini.value(QStringLiteral("F_PesagemQuarteioImpressora/PORT"), ComboBox1->currentText()).toString());
}

void TF_PesagemQuarteioImpressora::carregarPortaEstacao()
{
    // Back to PRN first; otherwise a missing key would keep the port chosen earlier.
    ComboBox1->setCurrentIndex(0);
    QSettings ini(arquivoImpressora("PORTIMPRESSORA.INI"), QSettings::IniFormat);
    ComboBox1->setCurrentText(
        ini.value(QStringLiteral("F_PesagemDesossaDetalhe/PORTIMPRESSORA"), ComboBox1->currentText()).toString());
}

QString TF_PesagemQuarteioImpressora::porta() const
{
    return ComboBox1->currentText();
}

void TF_PesagemQuarteioImpressora::done(int result)
{
    // Accepting, rejecting and closing the dialog all pass through done, so the port is saved
    // whatever the result.
    QSettings ini(portIni(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("F_PesagemQuarteioImpressora/PORT"), ComboBox1->currentText());
    QDialog::done(result);
}

DESOSSA_GALLERY_WINDOW("TF_PortaImpressao", [] { return new TF_PortaImpressao(); })
DESOSSA_GALLERY_WINDOW("TF_PesagemQuarteioImpressora", [] { return new TF_PesagemQuarteioImpressora(); })

} // namespace desossa::labels
