// Worked examples of payables and sales, apart from the demo's data: run
// straight on a company file (testing_support::runSql or the fixture's exec).
#pragma once

namespace testing_support {

// The worked example, in a currency of its own so that the demo's documents
// stay out: two local suppliers (one with a quote in its code and name) and
// a foreign one. Amounts in ten-thousandths.
inline constexpr const char* kPagosPrueba = R"sql(
INSERT INTO Monedas (IdMonedaKey, IdMoneda, Descripcion, Simbolo) VALUES ('eur', 'EUR', 'Euros', '€');
INSERT INTO Proveedores (IdProveedorKey, IdProveedor, Nombre, NombreKey, TipoCuenta) VALUES
    ('x01', 'X01', 'Ñandú Exportadora', 'ñandú exportadora', 'L'),
    ('x''2', 'X''2', 'O''Brien Importaciones', 'o''brien importaciones', 'L'),
    ('x03', 'X03', 'Zürich Maschinen', 'zürich maschinen', 'E');
INSERT INTO CxPDocumentos (IdDocumento, IdProveedorKey, Tipo, Documento, DocumentoKey, Fecha, Vence, IdMonedaKey, Monto, Descripcion) VALUES
    (901, 'x01', 'FAC', 'F-1', 'f-1', '2040-03-01', '2040-03-31', 'eur', 10000000, 'Primera'),
    (902, 'x01', 'FAC', 'F-2', 'f-2', '2040-03-15', '2040-04-15', 'eur', 2505000, 'Segunda'),
    (903, 'x01', 'FAC', 'F-3', 'f-3', '2040-04-25', '2040-05-25', 'eur', 3000000, 'Posterior'),
    (904, 'x01', 'ANT', 'A-1', 'a-1', '2040-02-01', NULL, 'eur', 5000000, 'Anticipo'),
    (905, 'x''2', 'FAC', 'F''4', 'f''4', '2040-04-01', '2040-05-01', 'eur', 802500, 'Con comilla'),
    (906, 'x''2', 'FAC', 'F-5', 'f-5', '2040-04-01', '2040-05-01', 'usd', 9990000, 'Otra moneda'),
    (907, 'x03', 'FAC', 'F-6', 'f-6', '2040-01-10', '2040-02-10', 'eur', 50000000, 'Exterior');
INSERT INTO CxPAplicaciones (IdFactura, IdAnticipo, Fecha, Monto, Referencia) VALUES
    (901, NULL, '2040-03-10', 4000000, 'Cheque 1'),
    (901, NULL, '2040-04-20', 6000000, 'Cheque 2'),
    (902, 904, '2040-04-01', 1500000, 'Anticipo A-1'),
    (907, NULL, '2040-02-01', 12345600, 'Transferencia');
)sql";

// Sales of May 2040 and its edges, in the demo's series: FA and FB invoices,
// the credit note series NCA. Amounts in ten-thousandths.
inline constexpr const char* kVentasPrueba = R"sql(
INSERT INTO VentasFacturas (IdFactura, SerieKey, Numero, Fecha, IdClienteKey, Nit, Nombre, Anulada,
    BienesGravados, ServiciosGravados, BienesExentos, ServiciosExentos, ExportacionBienes, ExportacionServicios, IVA) VALUES
    (9001, 'fa', 9001, '2040-04-30', 'c0001', '987654-3', 'Antes', 0, 10000, 0, 0, 0, 0, 0, 1200),
    (9002, 'fb', 9900, '2040-05-02', 'c0002', '876543-2', 'Tienda Doña Tere', 0, 10000000, 2500000, 0, 0, 0, 0, 1500000),
    (9003, 'fa', 9902, '2040-05-02', NULL, 'CF', 'Consumidor Final', 0, 0, 0, 455000, 120000, 0, 0, 0),
    (9004, 'fa', 9901, '2040-05-02', 'c0003', '765432-1', 'Cafetería El Cañal', 0, 3000000, 0, 0, 0, 0, 0, 360000),
    (9005, 'fa', 9903, '2040-05-01', 'c0004', '654321-0', 'Hotel Posada Quiñónez', 1, 800000, 0, 0, 0, 0, 0, 96000),
    (9006, 'nca', 9950, '2040-05-03', 'c0001', '987654-3', 'Supermercados La Económica', 0, 1000000, 0, 0, 0, 0, 0, 120000),
    (9007, 'ccf2', 9960, '2040-05-03', NULL, 'EXT-1', 'Importadora O''Higgins', 0, 0, 0, 0, 0, 75000000, 5000000, 0),
    (9008, 'fa', 9904, '2040-05-04', 'c0001', '987654-3', 'Después', 0, 10000, 0, 0, 0, 0, 0, 1200);
)sql";

} // namespace testing_support
