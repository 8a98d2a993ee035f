#pragma once
// E-mail of the sale's document: the exported picture and the documents attached to its
// lines, to the client's address, in the send window.

#include <QString>
#include <QStringList>

namespace zelbo::ventas {

class Venta;
class DocumentoVenta;

/// "Favor ver archivo(s) adjunto(s)." and the signature.
QString CuerpoCorreo(int adjuntos, const QString& remitente, const QString& empresa);
/// The picture first, then every line's documents (column 29, each path closed by ";").
QStringList AdjuntosVenta(const QString& imagen, const Venta& v);

class CorreoVenta {
public:
    CorreoVenta(Venta& v, DocumentoVenta& documento) : v_(v), doc_(documento) {}

    QString stEmailCliente;
    /// Company name that signs the message (`lblName`(0)).
    QString empresa;

    void EnviarEmail();
    /// F12 on a line: the product's documents to send with it.
    void AdjuntarDocumentos(int fila);

private:
    Venta& v_;
    DocumentoVenta& doc_;
};

} // namespace zelbo::ventas
