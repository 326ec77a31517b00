#pragma once
// Whether the desktop prefers dark colours, and word when that changes. The program's
// implementation asks the Settings portal of the session bus and falls back to the
// desktop palette; the automation driver's is scripted.
#include <functional>
#include <memory>

class IDesktopAppearance {
  public:
    virtual ~IDesktopAppearance() = default;
    // The desktop's preference now. The first question starts the following: from then
    // on the handler is called whenever the preference may have changed.
    virtual bool prefersDark() = 0;
    virtual void setChangeHandler(std::function<void()> onChange) = 0;
};

// The Settings portal (org.freedesktop.portal.Settings, org.freedesktop.appearance
// color-scheme) on the session bus, followed through its SettingChanged signal; where
// no portal answers, the lightness of the application palette's window colour,
// followed through palette changes. Nothing is asked before the first question.
std::shared_ptr<IDesktopAppearance> makePortalAppearance();
