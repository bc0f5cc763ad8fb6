#pragma once

namespace Corvane {

// The pause dialog as a gem-mode HUD sees it (PauseDialogUI answers): whether it may open, and
// opening or putting it away. A Show while it may not open is refused by the dialog itself.
class PauseGate {
public:
    virtual void SetActive(bool value) = 0;
    virtual bool IsActive() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    ~PauseGate() = default;
};

}  // namespace Corvane
