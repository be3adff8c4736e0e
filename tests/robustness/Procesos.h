// Workstations as child processes that post entries, and what each reported
// committed before it ended or was killed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace robustez {

inline std::unique_ptr<QProcess> iniciarContabilizador(const QString& archivo, int cantidad,
                                                       const QStringList& mas = {})
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(ORVANTA_CONTABILIZADOR));
    p->setArguments(QStringList{archivo, QString::number(cantidad)} + mas);
    p->start();
    return p;
}

// The child's report, one committed step a line ("contabilizada 12").
inline QStringList reportado(QProcess& p)
{
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace robustez
