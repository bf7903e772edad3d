#pragma once

class QPrinter;

namespace desossa {

// A report: paints all its pages on a printer (the preview's, paper, or a PDF file).
class Report {
public:
    virtual ~Report() = default;
    // Begins its own QPainter on printer and calls printer.newPage() between pages. With a
    // page range chosen on printer (QPrinter::PageRange) only the pages in it are printed.
    virtual void print(QPrinter& printer) = 0;
};

} // namespace desossa
