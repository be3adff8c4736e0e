#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QPointer>
#include <QString>

// What a caller of the list lookup offers the modes that record the pick in
// the database. The lookup checks that its caller (FormOrigen) offers what
// the mode needs before anything is sent; a caller that does not is told so.

// A caller with a grid of rows (a purchase order's lines): the lookup reads
// the order number from a row and writes the picked description back into it.
class OrigenGrilla {
public:
    virtual ~OrigenGrilla() = default;
    virtual platform::ui::Grid& vsData() = 0;
};

// A supplier's form: its code, and the reload of its expense kinds.
class OrigenProveedor {
public:
    virtual ~OrigenProveedor() = default;
    virtual QString IdProveedor() const = 0;
    virtual void getGastosProv() = 0;
};

// A proration's form: its number, and the fields of its declaration.
class OrigenProrrateo {
public:
    virtual ~OrigenProrrateo() = default;
    virtual QString Numero() const = 0;
    virtual void PonerDua(const QString& idDua, const QString& dua, const QString& tipo, const QString& fecha,
                          const QString& vence) = 0;
};

// A description group's form: the reload of its customers.
class OrigenVentasDV {
public:
    virtual ~OrigenVentasDV() = default;
    virtual void getDataDVCte() = 0;
};

// The article form that modes "ESP3" and "ESP4" write into; the caller hands
// it over in FormDestino.
class DestinoArticulo {
public:
    virtual ~DestinoArticulo() = default;
    virtual void PonerArticulo(const QString& idArticulo, const QString& articulo, const QString& idTipo,
                               const QString& tipo) = 0;
};

// The regulated article's form: its Tag holds the regulation, and it reloads
// its exceptions.
class DestinoExcepciones {
public:
    virtual ~DestinoExcepciones() = default;
    virtual void CargarExcepciones() = 0;
};

// The form modes "ESP3" and "ESP4" write into; without one they refuse.
extern QPointer<platform::ui::Form> FormDestino;

// Whether the mode (upper case) is one that records the pick in the database.
bool EsModoRegistro(const QString& modo);
