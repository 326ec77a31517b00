#pragma once
// The one rule for commands that arrive while a file is read. A read lets pending
// events run now and then, so a click, a key or the check box can come in the middle
// of it; run at once, such a command could start a second read that empties and
// refills the verse list the first one is still filling. So a command that arrives
// during a read waits, and runs once the read has ended (or been cancelled) and the
// command that started the read has finished all its steps. Esc does not come
// through here: it cancels the read at once.
#include <functional>
#include <vector>

class CommandQueue {
  public:
    // Every entry point (clicks, menu entries, the check box, the activation) runs
    // its command through here.
    void run(std::function<void()> command);
    // Lets a command wait for the end of the running read without trying it first.
    void defer(std::function<void()> command);

    // The bracket of a read.
    void beginRead() { ++m_readDepth; }
    void endRead() { --m_readDepth; }
    bool readRunning() const { return m_readDepth > 0; }

  private:
    void runWaiting();

    int m_readDepth = 0;
    int m_commandDepth = 0;
    std::vector<std::function<void()>> m_waiting;
};
