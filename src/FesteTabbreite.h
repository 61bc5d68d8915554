#pragma once
// Gives every tab of a tab bar the same width, as the stored layout asks. A style rather than
// a style sheet: a style sheet on the page control would cut its pages off the window's font.

#include <QProxyStyle>

class FesteTabbreite : public QProxyStyle {
  public:
    explicit FesteTabbreite(int breite) : breite_(breite) {}

    QSize sizeFromContents(ContentsType art, const QStyleOption* option, const QSize& groesse,
                           const QWidget* widget) const override {
        QSize ergebnis = QProxyStyle::sizeFromContents(art, option, groesse, widget);
        if (art == CT_TabBarTab)
            ergebnis.setWidth(breite_);
        return ergebnis;
    }

    // The style's usual margin beside a tab's text would leave too little of so narrow a tab
    // for its caption, which would then be cut short.
    int pixelMetric(PixelMetric metrik, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metrik == PM_TabBarTabHSpace)
            return 4;
        return QProxyStyle::pixelMetric(metrik, option, widget);
    }

  private:
    int breite_;
};
