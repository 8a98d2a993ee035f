#pragma once
// Printed pages without a printer: a print preview printed to a PDF file, as its own print button
// would, and the text of such a file read back.

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QString>

namespace prueba {

/// For a scripted preview: prints it to `pdf` and accepts it; `paginas` gets its page count.
inline int ImprimirVistaPrevia(QDialog& d, const QString& pdf, int& paginas)
{
    auto& v = dynamic_cast<QPrintPreviewDialog&>(d);
    v.printer()->setOutputFormat(QPrinter::PdfFormat);
    v.printer()->setOutputFileName(pdf);
    auto* w = d.findChild<QPrintPreviewWidget*>();
    w->updatePreview();
    paginas = w->pageCount();
    w->print();
    return int(QDialog::Accepted);
}

/// The PDF's text with its spacing simplified; `disposicion` keeps each line's cells together.
inline QString TextoPdf(const QString& pdf, bool disposicion = false)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), disposicion ? QStringList{QStringLiteral("-layout"), pdf, QStringLiteral("-")} : QStringList{pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace prueba
