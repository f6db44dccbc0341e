# A drawing document through the kit's session: sheets and every view.
rivu_fuzz_target(drawing_document)
