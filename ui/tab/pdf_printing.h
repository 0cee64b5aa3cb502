// Printing a PDF document on a printer as its print dialog set it up.
#pragma once

#include <functional>

class QPdfDocument;
class QPrinter;

namespace ferulo::ui {

// Paints the pages the printer's range names (all, a range, or `currentPage`, counted from 0) in
// its page order and copies, each page as a picture scaled into the paper. `beforeSheet(done,
// total)` hears of each sheet before it is made; answering false cancels the print. False when the
// printer could not start or the print was cancelled.
bool PrintPdf(QPdfDocument& document, QPrinter& printer, int currentPage,
              const std::function<bool(int, int)>& beforeSheet = {});

}  // namespace ferulo::ui
