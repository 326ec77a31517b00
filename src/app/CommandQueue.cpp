#include "app/CommandQueue.h"

void CommandQueue::run(std::function<void()> command) {
    if (readRunning()) {
        m_waiting.push_back(std::move(command));
        return;
    }
    ++m_commandDepth;
    command();
    --m_commandDepth;
    // What waited runs once the command that read has finished all its steps.
    if (m_commandDepth == 0) runWaiting();
}

void CommandQueue::defer(std::function<void()> command) {
    m_waiting.push_back(std::move(command));
}

void CommandQueue::runWaiting() {
    while (!readRunning() && m_commandDepth == 0 && !m_waiting.empty()) {
        auto command = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        run(std::move(command));
    }
}
