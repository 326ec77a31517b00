#include "FirstPaint.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {
std::chrono::steady_clock::time_point g_mainEntry;

// Seconds since boot, the clock /proc/<pid>/stat counts its start time on.
double uptimeMs() {
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!uptime.open(QIODevice::ReadOnly)) return -1;
    return uptime.readAll().split(' ').value(0).toDouble() * 1e3;
}

// Process creation time from /proc/self/stat (field 22, clock ticks since boot, on the
// boot-time clock). Its resolution, and that of /proc/uptime, is one tick (10 ms), which
// is why the outside timer is the figure to quote and this one only a cross-check.
double msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and parentheses: count fields after the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Fields after the name start at field 3, so field 22 is index 19.
    if (fields.size() < 20) return -1;
    const double ticks = fields.at(19).toDouble();
    const double startMs = ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return uptimeMs() - startMs;
}
} // namespace

void markMainEntry() {
    g_mainEntry = std::chrono::steady_clock::now();
}

FirstPaintExit::FirstPaintExit(QWidget* statusBar, std::function<bool()> hasText, const char* label,
                               std::function<void()> afterPrint)
    : m_statusBar(statusBar), m_hasText(std::move(hasText)), m_label(label),
      m_afterPrint(std::move(afterPrint)) {
    statusBar->installEventFilter(this);
}

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event) {
    if (!m_done && watched == m_statusBar && event->type() == QEvent::Paint && m_hasText()) {
        m_done = true;
        // The paint runs after this filter returns, and the backing store is flushed
        // to the window at the end of the same repaint pass: a zero timer fires after.
        QTimer::singleShot(0, [this] { finish(); });
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintExit::finish() {
    const double sinceMain =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_mainEntry)
            .count();
    std::printf("%s platform=%s main_to_first_paint_ms=%.2f process_start_to_first_paint_ms=%.0f\n",
                m_label, qPrintable(QGuiApplication::platformName()), sinceMain,
                msSinceProcessStart());
    std::fflush(stdout);
    if (m_afterPrint) m_afterPrint();
    _exit(0);
}
