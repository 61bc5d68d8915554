#pragma once
// The user's side of the window for tests that run it against the real media library: a
// dialog that confirms one chosen file, and a message box that keeps what it was asked to show.

#include "Dialoge.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class FesteWahl : public Oeffnendialog {
  public:
    explicit FesteWahl(std::string datei) : datei_(std::move(datei)) {}
    void SetzeStartordner(const std::string& ordner) override { startordner_ = ordner; }
    std::string Startordner() const override { return startordner_; }
    std::optional<std::string> Ausfuehren() override { return datei_; }

  private:
    std::string datei_;
    std::string startordner_;
};

class Meldungsprotokoll : public Meldung {
  public:
    void Zeige(const std::string& text) override { texte.push_back(text); }
    std::vector<std::string> texte;
};
