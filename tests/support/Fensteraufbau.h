#pragma once
// The window as the analysis tests build it: a TForm1 with the dialog and message-box doubles,
// talking to the recording fake that the test's run path gives, in a program folder of the
// test's own, so tests running side by side never share a video.avs. The fake's log starts
// empty after the window's start, so a test sees only the conversation it caused.

#include "Attrappen.h"
#include "FakeBibliothek.h"
#include "InfoLesen.h"
#include "Testordner.h"

#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Fensteraufbau : public testing::Test {
  protected:
    // `zeigen`: the window is shown, as a user sees it, before the log is cleared.
    explicit Fensteraufbau(bool zeigen = false) {
        fake.Funktion("MediaInfo_Info_Version", FakeText, "Spurlupe-Medienbibliothek v0.4.0.1");
        fake.Funktion("MediaInfo_Option", FakeText, "Spurlupe-Medienbibliothek v0.6.0.0");
        auto dialogAttrappe = std::make_unique<Dialogattrappe>();
        auto meldungAttrappe = std::make_unique<Meldungsattrappe>();
        dialog = dialogAttrappe.get();
        meldung = meldungAttrappe.get();
        fenster = std::make_unique<TForm1>(std::move(dialogAttrappe), std::move(meldungAttrappe));
        if (zeigen)
            fenster->show();
        fake.Zuruecksetzen();

        std::filesystem::create_directory(ordner / "programm");
        ProgPfad = (ordner / "programm").string();
        DateiName.clear();
    }

    std::string Feld(const char* name) const {
        return fenster->findChild<QLineEdit*>(name)->text().toStdString();
    }
    std::vector<std::string> SichtbareTabs() const {
        const auto* seiten = fenster->findChild<QTabWidget*>("PageMain");
        std::vector<std::string> titel;
        for (int i = 0; i < seiten->count(); ++i)
            if (seiten->isTabVisible(i))
                titel.push_back(seiten->tabText(i).toStdString());
        return titel;
    }

    FakeBibliothek fake;
    Dialogattrappe* dialog = nullptr;
    Meldungsattrappe* meldung = nullptr;
    std::unique_ptr<TForm1> fenster;
    Testordner ordner;
};
