#pragma once
// The system print dialog ("印刷"): printers of the print system and "print to PDF file". The
// chosen printer becomes the device of the print command.
namespace output::print {

void installQtPrinterChooser();

}  // namespace output::print
