// The writes the list lookup sends when a row is picked for another module's
// form: purchase-order header fields and links between catalogues. Each one
// checks every key before it writes and may be sent again with the same
// values without changing anything more. Procedures the client reads `Error`
// from answer their refusal there; the others raise it.

#include "companydb/Procedures.h"
#include "companydb/Values.h"

#include <QDateTime>

#include <functional>

namespace companydb::procs {

namespace {

// Throws Error with the given message; inside conError the throw becomes the answer row, elsewhere
// it leaves the procedure.
[[noreturn]] void rechazar(const QString& mensaje) { throw Error(mensaje); }

// Binds the single value to ?1 and reports whether the query yields at least one row, so every
// existence query here must take exactly one placeholder.
bool existe(const Context& c, const char* sqlText, const QVariant& valor)
{
    sql::Statement s = c.prepare(sqlText);
    s.bind(1, valor);
    return s.step();
}

// The moment written to FechaModifica; each procedure computes it when it builds its write, after
// all checks have passed.
QString ahora() { return isoDateTime(QDateTime::currentDateTime()); }

// The user who records; one of the company's users.
QString usuario(const Context& c, const char* parametro = "IdUsuario")
{
    // The parameter name defaults to IdUsuario; juvSetAranceles passes IdUSuario, spelled as its
    // registration lists it.
    const QString u = c.args().text(parametro);
    // The lookup uses the folded key, but the text is returned as given, so the user columns store
    // the caller's spelling.
    if (!existe(c, "SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1", foldKey(u)))
        rechazar(QStringLiteral("El usuario '%1' no existe.").arg(u));
    // A caller that only needs the check, as juvSetWmsAlmacenes does, may discard this value.
    return u;
}

// An article of that type.
void articuloDeTipo(const Context& c, const QString& articulo, std::int64_t tipo)
{
    // Two separate refusals: a missing article, then a type mismatch. For example, an article
    // stored with type 2 sent with type 3 is refused as not being of type 3.
    sql::Statement s = c.prepare("SELECT IdTipoArticulo FROM Articulos WHERE IdArticuloKey = ?1");
    s.bind(1, foldKey(articulo));
    if (!s.step())
        rechazar(QStringLiteral("El artículo '%1' no existe.").arg(articulo));
    if (s.integer(0) != tipo)
        rechazar(QStringLiteral("El artículo '%1' no es del tipo %2.").arg(articulo).arg(tipo));
}

// Binds the values in list order to ?1, ?2 and so on, so each caller's list order must match its
// statement's placeholder numbers.
void run(const Context& c, const char* sqlText, std::initializer_list<QVariant> valores)
{
    sql::Statement s = c.prepare(sqlText);
    int i = 1;
    for (const QVariant& v : valores)
        s.bind(i++, v);
    s.run();
}

// For the procedures the client reads `Error` from: a refusal is the answer.
Result conError(const std::function<void()>& cuerpo)
{
    // Only Error is caught; any other exception still leaves the procedure. Callers check the
    // option before entering here, so an unknown option is not turned into an answer row.
    try {
        cuerpo();
    } catch (const Error& e) {
        // A refusal answers one row whose Error column holds the message.
        return oneRow({"Error"}, {e.message()});
    }
    // Success answers the same single-column row with an empty QString, so the client always gets
    // exactly one row.
    return oneRow({"Error"}, {QString()});
}

// One header field of a purchase order, chosen by @Tag.
struct CampoOrden {
    // Compared with the folded @Tag, so each entry must be written already in folded form.
    const char* tag;       // folded
    const char* parametro; // the identifier's parameter
    // Takes the identifier as ?1; the same value is then bound as ?2 of update.
    const char* existe;    // the catalogue row it names
    // Expects Numero as ?1, the identifier as ?2, the user as ?3 and the moment as ?4, the order
    // juvSetOrdenesCompra passes them in.
    const char* update;
    // When true, the identifier is read as text and folded to match a Key column; otherwise it is
    // read as an integer.
    bool texto;            // the identifier is a folded code
};

// Searched in order, with the first matching tag winning. "tr" and "trl" read the same parameter
// and check the same catalogue but write different columns.
const CampoOrden kCamposOrden[] = {
    {"tr", "IdTransporte", "SELECT 1 FROM TransportesCompra WHERE IdTransporte = ?1",
     "UPDATE OrdenesCompra SET IdTransporte = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE Numero = ?1", false},
    {"bo", "IdBodega", "SELECT 1 FROM Bodegas WHERE IdBodegaKey = ?1",
     "UPDATE OrdenesCompra SET IdBodegaKey = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE Numero = ?1", true},
    {"af", "IdAFiscal", "SELECT 1 FROM AlmacenesFiscales WHERE IdAFiscal = ?1",
     "UPDATE OrdenesCompra SET IdAFiscal = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE Numero = ?1", false},
    {"paf", "IdPAF", "SELECT 1 FROM PuertosAduana WHERE IdPaf = ?1",
     "UPDATE OrdenesCompra SET IdPaf = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE Numero = ?1", false},
    {"trl", "IdTransporte", "SELECT 1 FROM TransportesCompra WHERE IdTransporte = ?1",
     "UPDATE OrdenesCompra SET IdTransporteLocal = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE Numero = ?1",
     false},
    // The customs broker comes in @IdAfiscal, as the order form sends it.
    {"ga", "IdAFiscal", "SELECT 1 FROM GestoresAduanales WHERE IdGestorAduanal = ?1",
     "UPDATE OrdenesCompra SET IdGestorAduanal = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE Numero = ?1",
     false},
    {"tvta", "TipoVenta", "SELECT 1 FROM TiposVentaOC WHERE IdTV = ?1",
     "UPDATE OrdenesCompra SET IdTV = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE Numero = ?1", false},
};

Result juvSetOrdenesCompra(Context& c)
{
    // Any option other than "z" goes to unknownOption before any argument is read.
    if (c.args().option() != QLatin1String("z"))
        c.args().unknownOption();
    // The tag is folded so it can be compared with the stored folded tags.
    const QString tag = foldKey(c.args().text("Tag"));
    for (const CampoOrden& campo : kCamposOrden) {
        if (tag != QLatin1String(campo.tag))
            continue;
        // The order number and user are read only after a tag matches, so an unknown tag is
        // refused without looking at them.
        const std::int64_t numero = c.args().integer("Numero");
        const QString u = usuario(c);
        if (!existe(c, "SELECT 1 FROM OrdenesCompra WHERE Numero = ?1", qlonglong(numero)))
            rechazar(QStringLiteral("La orden de compra %1 no existe.").arg(numero));
        // The same value feeds both the existence check and the update, so the stored key is
        // exactly the one checked.
        const QVariant valor = campo.texto ? QVariant(foldKey(c.args().text(campo.parametro)))
                                           : QVariant(qlonglong(c.args().integer(campo.parametro)));
        if (!existe(c, campo.existe, valor))
            rechazar(QStringLiteral("El código %1 no existe.").arg(c.args().text(campo.parametro)));
        // Sending the same field and value again rewrites the same column, changing only the
        // modifying user and moment.
        run(c, campo.update, {qlonglong(numero), valor, u, ahora()});
        return {};
    }
    // Reached when no entry matches, an empty Tag included.
    rechazar(QStringLiteral("El campo '%1' de la orden de compra no es válido.").arg(c.args().text("Tag")));
}

Result juvSetArtRegulados(Context& c)
{
    if (c.args().option() != QLatin1String("02"))
        c.args().unknownOption();
    const QString cliente = c.args().text("IdCliente");
    const QString tipo = c.args().text("Tipo");
    const std::int64_t regulado = c.args().integer("IdRegulado");
    const QString u = usuario(c);
    // Checked in order: regulated article, internal client, then the type letter. The first
    // failure is the one reported.
    if (!existe(c, "SELECT 1 FROM ArtRegulados WHERE IdRegulado = ?1", qlonglong(regulado)))
        rechazar(QStringLiteral("El artículo regulado %1 no existe.").arg(regulado));
    if (!existe(c, "SELECT 1 FROM ClientesInternos WHERE IdClienteKey = ?1", foldKey(cliente)))
        rechazar(QStringLiteral("El cliente interno '%1' no existe.").arg(cliente));
    // Counts QChar units, so an empty Tipo or one like "AB" is refused.
    if (tipo.size() != 1)
        rechazar(QStringLiteral("El tipo de cliente debe ser una letra."));
    // Keyed on the article and client pair. When the pair already exists, only Tipo is replaced;
    // IdUsuario and FechaModifica keep their first values.
    run(c,
        "INSERT INTO ArtReguladosExcepciones (IdRegulado, IdClienteKey, Tipo, IdUsuario, FechaModifica)"
        " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (IdRegulado, IdClienteKey) DO UPDATE SET Tipo = excluded.Tipo",
        {qlonglong(regulado), foldKey(cliente), tipo, u, ahora()});
    return {};
}

Result juvSetAranceles(Context& c)
{
    if (c.args().option() != QLatin1String("03"))
        c.args().unknownOption();
    const std::int64_t arancel = c.args().integer("IdArancel");
    const QString articulo = c.args().text("IdArticulo");
    // The spelling IdUSuario matches this procedure's registered parameter list.
    const QString u = usuario(c, "IdUSuario");
    if (!existe(c, "SELECT 1 FROM Aranceles WHERE IdArancel = ?1", qlonglong(arancel)))
        rechazar(QStringLiteral("La partida arancelaria %1 no existe.").arg(arancel));
    // The expected type comes from the caller's IdTipoArticulo, not from the tariff.
    articuloDeTipo(c, articulo, c.args().integer("IdTipoArticulo"));
    // Each article has one tariff. Sending another tariff replaces it along with the user and
    // moment, and resending the same tariff only refreshes those two.
    run(c,
        "INSERT INTO ArancelesArticulos (IdArticuloKey, IdArancel, IdUsuario, FechaModifica) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (IdArticuloKey) DO UPDATE SET IdArancel = excluded.IdArancel, IdUsuario = excluded.IdUsuario,"
        " FechaModifica = excluded.FechaModifica",
        {foldKey(articulo), qlonglong(arancel), u, ahora()});
    return {};
}

Result juvSetProveedores(Context& c)
{
    if (c.args().option() != QLatin1String("07"))
        c.args().unknownOption();
    const QString proveedor = c.args().text("IdProveedor");
    const std::int64_t gasto = c.args().integer("IdGasto");
    // This link records no user or moment; only the two keys are checked and stored.
    if (!existe(c, "SELECT 1 FROM Proveedores WHERE IdProveedorKey = ?1", foldKey(proveedor)))
        rechazar(QStringLiteral("El proveedor '%1' no existe.").arg(proveedor));
    if (!existe(c, "SELECT 1 FROM GastosCompra WHERE IdGasto = ?1", qlonglong(gasto)))
        rechazar(QStringLiteral("El gasto %1 no existe.").arg(gasto));
    // With no conflict target, a row that breaks any uniqueness rule is silently skipped, so
    // resending the pair changes nothing.
    run(c, "INSERT INTO ProveedoresGastos (IdProveedorKey, IdGasto) VALUES (?1, ?2) ON CONFLICT DO NOTHING",
        {foldKey(proveedor), qlonglong(gasto)});
    return {};
}

Result juvSetProrrateos(Context& c)
{
    if (c.args().option() != QLatin1String("01"))
        c.args().unknownOption();
    return conError([&] {
        const std::int64_t prorrateo = c.args().integer("IdProrrateo");
        const std::int64_t dua = c.args().integer("IdDua");
        sql::Statement p = c.prepare("SELECT Estado FROM Prorrateos WHERE IdProrrateo = ?1");
        p.bind(1, prorrateo);
        if (!p.step())
            rechazar(QStringLiteral("El prorrateo %1 no existe.").arg(prorrateo));
        // Only a prorrateo whose Estado is "A" accepts a DUA; any other state is refused as
        // closed.
        if (p.text(0) != QLatin1String("A"))
            rechazar(QStringLiteral("El prorrateo %1 está cerrado; ya no admite cambios.").arg(prorrateo));
        if (!existe(c, "SELECT 1 FROM Duas WHERE IdDua = ?1", qlonglong(dua)))
            rechazar(QStringLiteral("La DUA %1 no existe.").arg(dua));
        // A DUA may sit on only one prorrateo. The prorrateo itself is excluded, so resending the
        // same pair passes. For example, DUA 7 already on prorrateo 3, sent with prorrateo 5, is
        // refused naming 3.
        sql::Statement otro = c.prepare("SELECT IdProrrateo FROM Prorrateos WHERE IdDua = ?1 AND IdProrrateo <> ?2");
        otro.bind(1, dua).bind(2, prorrateo);
        if (otro.step())
            rechazar(QStringLiteral("La DUA ya está en el prorrateo %1.").arg(otro.integer(0)));
        // Replaces any DUA the prorrateo held before.
        run(c, "UPDATE Prorrateos SET IdDua = ?2 WHERE IdProrrateo = ?1", {qlonglong(prorrateo), qlonglong(dua)});
    });
}

Result juvSetFormulas(Context& c)
{
    if (c.args().option() != QLatin1String("09"))
        c.args().unknownOption();
    return conError([&] {
        const std::int64_t formula = c.args().integer("IdFormula");
        const QString articulo = c.args().text("IdArticulo");
        const std::int64_t tipo = c.args().integer("IdTipoArticulo");
        const QString u = usuario(c);
        // Reads the formula's product article so that it can be kept out of the ingredients.
        sql::Statement f = c.prepare("SELECT IdArticuloKey FROM Formulas WHERE IdFormula = ?1");
        f.bind(1, formula);
        if (!f.step())
            rechazar(QStringLiteral("La fórmula %1 no existe.").arg(formula));
        // Runs after the formula lookup, so a missing formula is reported before any problem with
        // the article.
        articuloDeTipo(c, articulo, tipo);
        // Both sides are folded keys, so the product is caught whatever spelling the caller sends.
        if (f.text(0) == foldKey(articulo))
            rechazar(QStringLiteral("El artículo '%1' es el producto de la fórmula; no puede ser su ingrediente.")
                         .arg(articulo));
        // An existing ingredient keeps its type, user and moment; resending with another type does
        // not change it.
        run(c,
            "INSERT INTO FormulasIngredientes (IdFormula, IdArticuloKey, IdTipoArticulo, IdUsuario, FechaModifica)"
            " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (IdFormula, IdArticuloKey) DO NOTHING",
            {qlonglong(formula), foldKey(articulo), qlonglong(tipo), u, ahora()});
    });
}

Result juvSetVentasDV(Context& c)
{
    if (c.args().option() != QLatin1String("03"))
        c.args().unknownOption();
    return conError([&] {
        const std::int64_t grupo = c.args().integer("IdGrupoDescripcion");
        const QString cliente = c.args().text("IdCliente");
        const QString u = usuario(c);
        if (!existe(c, "SELECT 1 FROM GruposDescripcion WHERE IdGrupoDescripcion = ?1", qlonglong(grupo)))
            rechazar(QStringLiteral("El grupo de descripción %1 no existe.").arg(grupo));
        if (!existe(c, "SELECT 1 FROM Clientes WHERE IdClienteKey = ?1", foldKey(cliente)))
            rechazar(QStringLiteral("El cliente '%1' no existe.").arg(cliente));
        // A client may belong to one description group only. The sent group is excluded, so
        // resending the same pair passes and reaches the insert.
        sql::Statement otro = c.prepare(
            "SELECT IdGrupoDescripcion FROM GruposDescripcionClientes WHERE IdClienteKey = ?1"
            " AND IdGrupoDescripcion <> ?2");
        otro.bind(1, foldKey(cliente)).bind(2, grupo);
        if (otro.step())
            rechazar(QStringLiteral("El cliente '%1' ya pertenece al grupo de descripción %2.")
                         .arg(cliente)
                         .arg(otro.integer(0)));
        // Keyed on the client alone; an existing membership is left as it is.
        run(c,
            "INSERT INTO GruposDescripcionClientes (IdClienteKey, IdGrupoDescripcion, IdUsuario, FechaModifica)"
            " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (IdClienteKey) DO NOTHING",
            {foldKey(cliente), qlonglong(grupo), u, ahora()});
    });
}

// '03' a seller of a warehouse (@IdBo), '07' a seller of a customer.
Result juvSetVendedores(Context& c)
{
    const QString opcion = c.args().option();
    // Only "03" and "07" are accepted; the option also decides whether IdBo or IdCliente is read.
    if (opcion != QLatin1String("03") && opcion != QLatin1String("07"))
        c.args().unknownOption();
    const QString vendedor = c.args().text("IdVendedor");
    // The user is validated before the seller, so an unknown user is reported first.
    const QString u = usuario(c);
    if (!existe(c, "SELECT 1 FROM Vendedores WHERE IdVendedorKey = ?1", foldKey(vendedor)))
        rechazar(QStringLiteral("El vendedor '%1' no existe.").arg(vendedor));
    if (opcion == QLatin1String("03")) {
        const QString bodega = c.args().text("IdBo");
        if (!existe(c, "SELECT 1 FROM Bodegas WHERE IdBodegaKey = ?1", foldKey(bodega)))
            rechazar(QStringLiteral("La bodega '%1' no existe.").arg(bodega));
        // Resending the same warehouse and seller pair is skipped, keeping the first user and
        // moment.
        run(c,
            "INSERT INTO VendedoresBodegas (IdBodegaKey, IdVendedorKey, IdUsuario, FechaModifica)"
            " VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING",
            {foldKey(bodega), foldKey(vendedor), u, ahora()});
    } else {
        const QString cliente = c.args().text("IdCliente");
        if (!existe(c, "SELECT 1 FROM Clientes WHERE IdClienteKey = ?1", foldKey(cliente)))
            rechazar(QStringLiteral("El cliente '%1' no existe.").arg(cliente));
        run(c,
            "INSERT INTO VendedoresClientes (IdClienteKey, IdVendedorKey, IdUsuario, FechaModifica)"
            " VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING",
            {foldKey(cliente), foldKey(vendedor), u, ahora()});
    }
    return {};
}

Result juvSetDespachosCD(Context& c)
{
    if (c.args().option() != QLatin1String("03"))
        c.args().unknownOption();
    const std::int64_t cd = c.args().integer("IdCD");
    const QString serie = c.args().text("Serie");
    // No user is read or recorded for this link.
    if (!existe(c, "SELECT 1 FROM CentrosDistribucion WHERE IdCD = ?1", qlonglong(cd)))
        rechazar(QStringLiteral("El centro de distribución %1 no existe.").arg(cd));
    // The series must both exist and have Activa equal to 1; the message covers both cases.
    if (!existe(c, "SELECT 1 FROM SeriesFacturas WHERE SerieKey = ?1 AND Activa = 1", foldKey(serie)))
        rechazar(QStringLiteral("La serie '%1' no existe o no está activa.").arg(serie));
    run(c, "INSERT INTO DespachosCDSeries (IdCD, SerieKey) VALUES (?1, ?2) ON CONFLICT DO NOTHING",
        {qlonglong(cd), foldKey(serie)});
    return {};
}

// '03' a warehouse of a store, '08' an operator, '09' an administrator.
Result juvSetWmsAlmacenes(Context& c)
{
    const QString opcion = c.args().option();
    // rol stays null for "03", which links a store warehouse; "08" gives "O" and "09" gives "A".
    const char* rol = opcion == QLatin1String("08") ? "O" : opcion == QLatin1String("09") ? "A" : nullptr;
    // With no role, only "03" may continue.
    if (!rol && opcion != QLatin1String("03"))
        c.args().unknownOption();
    const std::int64_t almacen = c.args().integer("IdAlmacen");
    // The user is checked but stored by neither kind of link.
    usuario(c);
    if (!existe(c, "SELECT 1 FROM WmsAlmacenes WHERE IdAlmacen = ?1", qlonglong(almacen)))
        rechazar(QStringLiteral("El almacén %1 no existe.").arg(almacen));
    if (!rol) {
        const QString bodega = c.args().text("IdBodega");
        // Only an active warehouse (Activa = 1) may be linked.
        if (!existe(c, "SELECT 1 FROM Bodegas WHERE IdBodegaKey = ?1 AND Activa = 1", foldKey(bodega)))
            rechazar(QStringLiteral("La bodega '%1' no existe o no está activa.").arg(bodega));
        run(c, "INSERT INTO WmsAlmacenesBodegas (IdAlmacen, IdBodegaKey) VALUES (?1, ?2) ON CONFLICT DO NOTHING",
            {qlonglong(almacen), foldKey(bodega)});
        return {};
    }
    // The role picks which parameter names the person: IdOperario for "O", IdAdministrador for
    // "A".
    const QString persona = c.args().text(*rol == 'O' ? "IdOperario" : "IdAdministrador");
    // The person must be an active user, which is a stricter check than the one usuario makes on
    // the recording user.
    if (!existe(c, "SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1 AND Activo = 1", foldKey(persona)))
        rechazar(QStringLiteral("El usuario '%1' no existe o no está activo.").arg(persona));
    run(c,
        "INSERT INTO WmsAlmacenesPersonal (IdAlmacen, IdUsuarioKey, Rol) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING",
        {qlonglong(almacen), foldKey(persona), QString::fromLatin1(rol)});
    return {};
}

Result juvSetArticulosCuotas(Context& c)
{
    if (c.args().option() != QLatin1String("03"))
        c.args().unknownOption();
    return conError([&] {
        const QString articulo = c.args().text("IdArticulo");
        const std::int64_t tipo = c.args().integer("IdTipoArticulo");
        const std::int64_t cuota = c.args().integer("IdCuota");
        const QString u = usuario(c);
        // A zero IdCuota is refused with its own message before any lookup.
        if (cuota == 0)
            rechazar(QStringLiteral("No se indicó la cuota."));
        sql::Statement q = c.prepare("SELECT Activa FROM Cuotas WHERE IdCuota = ?1");
        q.bind(1, cuota);
        if (!q.step())
            rechazar(QStringLiteral("La cuota %1 no existe.").arg(cuota));
        // Only a quota whose Activa is exactly 1 may receive articles.
        if (q.integer(0) != 1)
            rechazar(QStringLiteral("La cuota %1 está inactiva.").arg(cuota));
        articuloDeTipo(c, articulo, tipo);
        // An existing quota and article pair keeps its first type, user and moment.
        run(c,
            "INSERT INTO ArticulosCuotas (IdCuota, IdArticuloKey, IdTipoArticulo, IdUsuario, FechaModifica)"
            " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (IdCuota, IdArticuloKey) DO NOTHING",
            {qlonglong(cuota), foldKey(articulo), qlonglong(tipo), u, ahora()});
    });
}

} // namespace

void registerRegistros(ProcedureRegistry& r)
{
    // Lists every parameter named in kCamposOrden; an entry that reads a new parameter needs that
    // parameter added here.
    r.add({"juvSetOrdenesCompra", Access::Write,
           {{"Opcion", true}, {"Numero"}, {"Tag"}, {"IdTransporte"}, {"IdBodega"}, {"IdAFiscal"}, {"IdPAF"},
            {"TipoVenta"}, {"IdUsuario"}},
           juvSetOrdenesCompra});
    r.add({"juvSetArtRegulados", Access::Write,
           {{"Opcion", true}, {"IdCliente"}, {"Tipo"}, {"IdUsuario"}, {"IdRegulado"}}, juvSetArtRegulados});
    // IdUSuario here must stay in step with the name passed to usuario in juvSetAranceles.
    r.add({"juvSetAranceles", Access::Write,
           {{"Opcion", true}, {"IdArancel"}, {"IdArticulo"}, {"IdTipoArticulo"}, {"IdUSuario"}}, juvSetAranceles});
    r.add({"juvSetProveedores", Access::Write, {{"Opcion", true}, {"IdProveedor"}, {"IdGasto"}}, juvSetProveedores});
    r.add({"juvSetProrrateos", Access::Write, {{"Opcion", true}, {"IdProrrateo"}, {"IdDua"}}, juvSetProrrateos});
    r.add({"juvSetFormulas", Access::Write,
           {{"Opcion", true}, {"IdFormula"}, {"IdArticulo"}, {"IdTipoArticulo"}, {"IdUsuario"}}, juvSetFormulas});
    r.add({"juvSetVentasDV", Access::Write,
           {{"Opcion", true}, {"IdGrupoDescripcion"}, {"IdCliente"}, {"IdUsuario"}}, juvSetVentasDV});
    // Both IdBo and IdCliente are listed because the option decides which one the procedure reads.
    r.add({"juvSetVendedores", Access::Write,
           {{"Opcion", true}, {"IdBo"}, {"IdCliente"}, {"IdVendedor"}, {"IdUsuario"}}, juvSetVendedores});
    r.add({"juvSetDespachosCD", Access::Write, {{"Opcion", true}, {"IdCD"}, {"Serie"}}, juvSetDespachosCD});
    // Lists the parameters of all three options; each call reads only the ones its option needs.
    r.add({"juvSetWmsAlmacenes", Access::Write,
           {{"Opcion", true}, {"IdAlmacen"}, {"IdBodega"}, {"IdOperario"}, {"IdAdministrador"}, {"IdUsuario"}},
           juvSetWmsAlmacenes});
    r.add({"juvSetArticulosCuotas", Access::Write,
           {{"Opcion", true}, {"IdArticulo"}, {"IdTipoArticulo"}, {"IdUsuario"}, {"IdCuota"}}, juvSetArticulosCuotas});
}

} // namespace companydb::procs
