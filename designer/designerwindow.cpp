/*
 * Makes the designer window and hands it over as a plain QWidget.
 */
#include "designer/designerwindow.h"

#include "designer/tree.h"

std::unique_ptr<QWidget> newDesignerWindow()
{
    return std::make_unique<TForm1>();
}
