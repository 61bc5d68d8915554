#pragma once
// The open dialog and the error message box, behind small interfaces so the window's logic
// can be driven without a modal loop; the program uses the Qt versions below.

#include <optional>
#include <string>

class QWidget;

class Oeffnendialog {
  public:
    virtual ~Oeffnendialog() = default;
    virtual void SetzeStartordner(const std::string& ordner) = 0;
    // The full path of the confirmed file; empty when the user cancels.
    virtual std::optional<std::string> Ausfuehren() = 0;
};

class Meldung {
  public:
    virtual ~Meldung() = default;
    // A text with one OK button, centred on the screen, captioned with the application title;
    // beneath it, in a line of its own, the reason when one is known (else empty).
    virtual void Zeige(const std::string& text, const std::string& grund) = 0;
    // The window the box belongs to: the window manager keeps it above that window.
    void SetzeFenster(QWidget* fenster) { fenster_ = fenster; }

  protected:
    QWidget* fenster_ = nullptr;
};

// Qt's file dialog: no file-type filter and no title of its own.
class QtOeffnendialog : public Oeffnendialog {
  public:
    void SetzeStartordner(const std::string& ordner) override { startordner_ = ordner; }
    std::optional<std::string> Ausfuehren() override;

  private:
    std::string startordner_;
};

class QtMeldung : public Meldung {
  public:
    void Zeige(const std::string& text, const std::string& grund) override;
};
