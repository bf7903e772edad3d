#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolButton;

namespace desossa {

class Report;
class TNumEdit;

// "Visualização": a report page by page, with page buttons, a page field, zoom and printing.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report and shows the window modally (through the seam).
    void Execute(Report& report);
    // The printer the preview lays out for and "&Imprime" prints on.
    QPrinter* printer() const { return printer_.get(); }
    int pageCount() const;
    int currentPage() const;

    QPrintPreviewWidget* ppViewer1;
    QLabel* L_Status;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_Primeira;
    QToolButton* B_Anterior;
    QToolButton* B_Proxima;
    QToolButton* B_Ultima;
    TNumEdit* NumEdit1;
    QComboBox* ComboZoom;
    QAction* Imprime1;
    QAction* IrParaPagina1;
    QAction* Zoom1;
    QAction* Sair1;
    bool Executed = false;

    // The page-field keys scroll by steps of this many viewport pixels; Page Up and Page Down
    // by kPageKeySteps of them, never past the current page's edge.
    static constexpr int kScrollStep = 20;
    static constexpr int kPageKeySteps = 10;

public slots:
    void B_ImprimeClick();
    void GoToPage(int page);
    void ComboZoomChange(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageChanged();
    bool pageFieldKey(QKeyEvent* event);

    std::unique_ptr<QPrinter> printer_;
    Report* report_ = nullptr;
};

} // namespace desossa
