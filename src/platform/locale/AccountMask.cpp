#include "AccountMask.h"

namespace platform {

QString AccountMask::lay(QStringView code, Layout layout) const
{
    const bool groups = layout == Layout::Groups;
    if (groups ? mask_.isEmpty() : code.size() != mask_.count(u'#'))
        return groups ? QString() : code.toString();
    QString out;
    qsizetype k = 0; // positions passed
    for (const QChar c : mask_) {
        if (c == u'#') {
            if (k < code.size())
                out += code[k];
            ++k;
        } else if (groups && k == code.size()) {
            break; // the code is complete: no separator after its last group
        } else {
            out += c;
        }
    }
    return k == code.size() || !groups ? out : QStringLiteral("Error");
}

QString AccountMask::inputMask() const
{
    QString qtMask;
    for (const QChar c : mask_) {
        if (c == u'#' || c == u'9') {
            qtMask += u'9';
        } else {
            qtMask += u'\\'; // every other character is a separator, even Qt's meta ones
            qtMask += c == u';' ? kSemicolonStandIn : c;
        }
    }
    return qtMask + QStringLiteral(";_");
}

} // namespace platform
