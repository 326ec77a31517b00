#pragma once
// "&Drucken...": the window's picture printed on one page. The printer comes set up from
// the printer dialog (the dialogs service); the driver swaps in a recording printer.
#include <QImage>

class QPrinter;

class IPicturePrinter {
  public:
    virtual ~IPicturePrinter() = default;
    virtual bool printPicture(const QImage& picture) = 0; // false when nothing was printed
};

// Prints onto the given printer: the picture at the top left of the page, at its size on
// screen, scaled down (keeping its proportions) when it would not fit on the page.
class QtPicturePrinter : public IPicturePrinter {
  public:
    explicit QtPicturePrinter(QPrinter& printer) : m_printer(printer) {}
    bool printPicture(const QImage& picture) override;

  private:
    QPrinter& m_printer;
};

bool printPictureOnOnePage(QPrinter& printer, const QImage& picture);
