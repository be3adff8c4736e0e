#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The company's account mask as the client shows and edits codes through it:
// "#" stands for one character of the code, every other character is a
// separator ("#.#.##", "##-##-####"). Each place that lays codes into the mask
// names the layout it shows.
class AccountMask {
public:
    enum class Layout {
        // The lists, lookups and books (FormatoCuenta): the code up to the end
        // of its last whole group, without a trailing separator ("11" in
        // #.#.## -> "1.1"); "Error" when it ends inside a group or is longer
        // than the mask; an empty text for an empty mask.
        Groups,
        // A report field's output format: a code with as many characters as
        // the mask has "#" fills the whole mask, separators at its ends
        // included; any other code is shown unchanged.
        EveryPosition,
    };

    explicit AccountMask(const QString& mask) : mask_(mask) {}

    QString lay(QStringView code, Layout layout) const;

    // The masked edit's mask in Qt's input-mask language: "#" (and the "9" of
    // the date fields' masks, "99-99-9999") a required digit, every other
    // character a literal separator, "_" for positions not typed. A ";"
    // travels as kSemicolonStandIn, since Qt ends a mask at its first ";".
    QString inputMask() const;
    static constexpr QChar kSemicolonStandIn = u'\u037E'; // GREEK QUESTION MARK

private:
    QString mask_;
};

} // namespace platform
