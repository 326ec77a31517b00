#pragma once
// Ends a start-up benchmark at the first paint of a status bar that carries text.
//
// The process exits with _exit right after that paint has been flushed, so the time
// an outside timer (hyperfine) sees is start-up only, not the tear-down of Qt and the
// window. The elapsed time since the process was created is printed as well, for a
// check of the outside figure without a harness.
#include <QObject>
#include <functional>

class QWidget;

// Call first thing in main, before QApplication: the in-process clock starts here.
void markMainEntry();

class FirstPaintExit : public QObject {
  public:
    // hasText tells whether the status bar shows its first status text yet.
    // afterPrint runs after the figure is printed, just before _exit (no destructors run).
    FirstPaintExit(QWidget* statusBar, std::function<bool()> hasText, const char* label,
                   std::function<void()> afterPrint = {});

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void finish();
    QWidget* m_statusBar;
    std::function<bool()> m_hasText;
    const char* m_label;
    std::function<void()> m_afterPrint;
    bool m_done = false;
};
