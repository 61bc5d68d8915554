#pragma once
// Qt drops the window system's request to close a window that a modal dialog blocks, as it
// drops a click on it. The user who closes the window from its title bar while the progress
// dialog shows means it all the same: while a Schliessdurchlass lives, such a request closes
// the window, through its close handler as at any other time.

#include <QPointer>
#include <QWidget>

#include <memory>

class Schliessdurchlass {
  public:
    explicit Schliessdurchlass(QWidget* fenster);
    ~Schliessdurchlass();
    Schliessdurchlass(const Schliessdurchlass&) = delete;
    Schliessdurchlass& operator=(const Schliessdurchlass&) = delete;

  private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};
