// The document read of a product: the container component of the file.
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_read_session.h"

Kit_ErrorStatus CatiaV5Reader::ReadProductDocument(Kit_SmartPtr<Kit_MainDoc>& document,
                                                   Kit_SmartPtr<Kit_Component>& root)
{
    root = document->CreateContainerComponent(m_name, m_name.FileName(), Kit_string(""),
                                              Kit_transfo(), g5r_kV5ReaderSlot);
    g5r_reader_free_paths();
    m_name = Kit_string();
    return kitNoError;
}
