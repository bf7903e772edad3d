/*
 * Shows a report page by page and prints it, with QPrintPreviewWidget doing the layout. Execute
 * attaches the report, sets the zoom and blocks in the seam. When the page field gets the focus
 * while Executed is false, eventFilter asks the viewer for its pages; the viewer answers with
 * paintRequested, whose handler prints the attached report into the viewer's printer. Page changes
 * end in pageChanged, which refreshes the page field and the status line. report_ is set only
 * while Execute runs.
 */
#include "framework/U_Preview.h"

#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "framework/FormSupport.h"
#include "framework/NumEdit.h"
#include "framework/Report.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace desossa {

namespace {
// Percentages by ComboZoom index, so the order must match the items added in the constructor. The
// two leading zeros belong to the fit modes, which ComboZoomChange handles before it looks here.
const int kZoomPercent[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
}

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent), printer_(std::make_unique<QPrinter>())
{
    setWindowTitle(tr("Visualização"));
    resize(900, 700);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new ToolBarPanel(this);
    B_Sair = toolbar->addButton(QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a janela"));
    B_Imprime = toolbar->addButton(QStringLiteral("B_Imprime"), tr("&Imprime"), tr("Imprimir o relatório"));
    B_Primeira = toolbar->addButton(QStringLiteral("B_Primeira"), QStringLiteral("|<"), tr("Primeira página"));
    B_Anterior = toolbar->addButton(QStringLiteral("B_Anterior"), QStringLiteral("<"), tr("Página anterior"));
    NumEdit1 = new TNumEdit(toolbar);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    NumEdit1->setFixedWidth(70);
    toolbar->addWidget(new QLabel(tr("Paginação"), toolbar));
    toolbar->addWidget(NumEdit1);
    B_Proxima = toolbar->addButton(QStringLiteral("B_Proxima"), QStringLiteral(">"), tr("Próxima página"));
    B_Ultima = toolbar->addButton(QStringLiteral("B_Ultima"), QStringLiteral(">|"), tr("Última página"));
    ComboZoom = new QComboBox(toolbar);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    ComboZoom->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"), QStringLiteral("10%"),
                         QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                         QStringLiteral("150%")});
    toolbar->addWidget(new QLabel(tr("Zoom"), toolbar));
    toolbar->addWidget(ComboZoom);
    outer->addWidget(toolbar);

    // The viewer does not take ownership of a printer passed to it; printer_ keeps it.
    ppViewer1 = new QPrintPreviewWidget(printer_.get(), this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    outer->addWidget(ppViewer1, 1);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    outer->addWidget(L_Status);

    auto* menu = new QMenu(this);
    auto item = [&](const QString& text, const QKeySequence& key) {
        QAction* a = menu->addAction(text);
        a->setShortcut(key);
        // Added to the window as well, so the shortcut works while the menu is closed.
        addAction(a);
        return a;
    };
    Imprime1 = item(tr("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    IrParaPagina1 = item(tr("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item(tr("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = item(tr("Sair"), QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint& p) {
        menu->popup(mapToGlobal(p));
    });

    connect(B_Sair, &QToolButton::clicked, this, &QDialog::reject);
    connect(Sair1, &QAction::triggered, this, &QDialog::reject);
    connect(B_Imprime, &QToolButton::clicked, this, guardedSlot(this, &TF_Preview::B_ImprimeClick));
    connect(Imprime1, &QAction::triggered, this, guardedSlot(this, &TF_Preview::B_ImprimeClick));
    connect(IrParaPagina1, &QAction::triggered, NumEdit1, [this] { NumEdit1->setFocus(); });
    connect(Zoom1, &QAction::triggered, ComboZoom, [this] { ComboZoom->setFocus(); });
    connect(B_Primeira, &QToolButton::clicked, this, [this] { GoToPage(1); });
    // No check for the ends is needed in these handlers: on page 1 this asks for page 0, and
    // GoToPage limits it to 1.
    connect(B_Anterior, &QToolButton::clicked, this, [this] { GoToPage(currentPage() - 1); });
    connect(B_Proxima, &QToolButton::clicked, this, [this] { GoToPage(currentPage() + 1); });
    connect(B_Ultima, &QToolButton::clicked, this, [this] { GoToPage(pageCount()); });
    // Comes on Enter and when the field loses the focus. In a report of 5 pages, typing 99 shows
    // page 5.
    connect(NumEdit1, &QLineEdit::editingFinished, this, [this] { GoToPage(int(NumEdit1->Value())); });
    connect(ComboZoom, &QComboBox::activated, this, &TF_Preview::ComboZoomChange);
    // Outside Execute report_ is null, and a request from the viewer then paints nothing.
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        guarded(this, [&] {
            if (report_)
                report_->print(*p);
        });
    });
    // The viewer can change page by itself, for instance when it is scrolled, so the field and the
    // status line follow its signal.
    connect(ppViewer1, &QPrintPreviewWidget::previewChanged, this, &TF_Preview::pageChanged);
    NumEdit1->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete QPrinter to delete it, and the header only
// declares the class.
TF_Preview::~TF_Preview() = default;

int TF_Preview::pageCount() const
{
    return ppViewer1->pageCount();
}

int TF_Preview::currentPage() const
{
    return ppViewer1->currentPage();
}

// The report must stay alive until this returns; the viewer's paint requests use it through
// report_.
void TF_Preview::Execute(Report& report)
{
    report_ = &report;
    // Has to come before ComboZoomChange, which gives the page field the focus that eventFilter
    // reacts to.
    Executed = false;
    ComboZoom->setCurrentIndex(0);
    // Setting the index from code does not emit activated, so the zoom needs this direct call.
    ComboZoomChange(0);
    seam().execWindow(*this);
    report_ = nullptr;
}

// Setting Executed here keeps a later focus on the page field from generating pages the viewer
// already has.
void TF_Preview::pageChanged()
{
    Executed = true;
    NumEdit1->setValue(currentPage());
    L_Status->setText(tr("Página %1 de %2").arg(currentPage()).arg(pageCount()));
}

void TF_Preview::GoToPage(int page)
{
    // std::clamp requires that the upper limit is not below the lower one, so zero pages must
    // leave first.
    if (pageCount() == 0)
        return;
    ppViewer1->setCurrentPage(std::clamp(page, 1, pageCount()));
    // Called even if the page stayed the same, so that a typed number out of range is replaced by
    // the page really shown.
    pageChanged();
}

// Indexes 0 and 1 fit the page; the others read a percentage, so index 4 gives 25 and a factor of
// 0.25. An index outside the table leaves the zoom alone but still moves the focus.
void TF_Preview::ComboZoomChange(int index)
{
    if (index == 0)
        ppViewer1->fitToWidth();
    else if (index == 1)
        ppViewer1->fitInView();
    else if (index > 1 && index < int(std::size(kZoomPercent)))
        ppViewer1->setZoomFactor(kZoomPercent[index] / 100.0);
    // The scrolling keys work only while the page field has the focus, so it returns there after
    // each zoom choice.
    NumEdit1->setFocus();
}

void TF_Preview::B_ImprimeClick()
{
    // The dialog gets the same printer the viewer was built on, so the choices made there apply to
    // the print started by the callback.
    printWithDialog(*printer_, this, [this] { ppViewer1->print(); });
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != NumEdit1)
        return false;
    if (event->type() == QEvent::FocusIn && !Executed) {
        // The pages are generated once per showing.
        Executed = true;
        ppViewer1->updatePreview();
    }
    // A key reported as used does not reach the field, so Home, End and the arrows scroll the
    // report instead of moving the text cursor.
    if (event->type() == QEvent::KeyPress)
        return pageFieldKey(static_cast<QKeyEvent*>(event));
    return false;
}

// Returns false to leave the key to the field: for digits and other unlisted keys, without pages,
// or when no item matches the current page.
bool TF_Preview::pageFieldKey(QKeyEvent* event)
{
    // QPrintPreviewWidget gives no access to its view, so the view is looked up as a child.
    auto* view = ppViewer1->findChild<QGraphicsView*>();
    if (!view || pageCount() == 0)
        return false;
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* h = view->horizontalScrollBar();
    // The viewer lays all pages out one below the other; the keys scroll within the current
    // page: how far its top edge is above the viewport and its bottom (shadow included) below.
    QList<QGraphicsItem*> pages = view->scene()->items();
    // items() comes in stacking order. Sorted by top edge, page n is found at index n - 1.
    std::sort(pages.begin(), pages.end(),
              [](QGraphicsItem* a, QGraphicsItem* b) { return a->scenePos().y() < b->scenePos().y(); });
    const int index = currentPage() - 1;
    if (index < 0 || index >= pages.size())
        return false;
    const QGraphicsItem* page = pages[index];
    // Both distances are in viewport pixels. A page top mapped to -150 gives 150 above; a page
    // bottom mapped to 900 in a viewport 600 high gives 300 below. An edge already in view gives
    // 0.
    const int above = std::max(0, -view->mapFromScene(page->scenePos()).y());
    const int below = std::max(
        0, view->mapFromScene(QPointF(0, page->sceneBoundingRect().bottom())).y() - view->viewport()->height());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        // A full step is 10 * 20 = 200 pixels. With 150 above, the first press scrolls 150 and
        // stops at the edge; the next one finds 0 and turns the page.
        if (above > 0)
            v->setValue(v->value() - std::min(above, kPageKeySteps * kScrollStep));
        else
            GoToPage(currentPage() - 1);
        return true;
    case Qt::Key_PageDown:
        // Going to the next page shows it from its top.
        if (below > 0)
            v->setValue(v->value() + std::min(below, kPageKeySteps * kScrollStep));
        else
            GoToPage(currentPage() + 1);
        return true;
    case Qt::Key_Home:
        if (ctrl)
            GoToPage(1);
        else
            v->setValue(v->value() - above);
        return true;
    case Qt::Key_End:
        if (ctrl)
            GoToPage(pageCount());
        else
            v->setValue(v->value() + below);
        return true;
    case Qt::Key_Up:
        // Unlike Page Up, the arrows may cross into a neighbouring page; only the scroll bar's own
        // range stops them.
        v->setValue(v->value() - kScrollStep);
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + kScrollStep);
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - kScrollStep);
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + kScrollStep);
        return true;
    default:
        return false;
    }
}

} // namespace desossa
