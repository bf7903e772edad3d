#pragma once

#include "framework/U_BaseForm5.h"

#include <QPrinter>

#include <functional>

class QToolButton;

namespace desossa {

class Report;

// The base of report windows. A window puts its own actions in EventoVisualizaFilho and
// EventoImprimeFilho; the buttons run them guarded, so an impatient second click while one
// runs does nothing.
class TF_Print_Form5 : public TF_BaseForm5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);

    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;

    std::function<void(QObject* sender)> EventoVisualizaFilho;
    std::function<void(QObject* sender)> EventoImprimeFilho;
    bool BotaoClicado = false;

    // Shows the report in a preview window and releases the window.
    void Preview(QObject* sender, Report& report);
    // The print dialog (page numbers allowed) on Printer, through the seam; true for OK.
    bool ExecutaPrintDialog();
    // Prints the report on Printer after the print dialog; true when printed.
    bool Imprime(Report& report);
    QPrinter Printer;

public slots:
    void B_SairClick();

private:
    void BotaoClick(const std::function<void(QObject*)>& action, QObject* sender);
};

} // namespace desossa
