// Seeds for the annotation-set target: the project's stream of an
// annotation set (a text with its block and 2D view, a capture), in both
// byte orders and with "SetBloc" written as two data classes; a set of
// construction geometry; a note with object attributes, a dimension and a
// text whose TTRS link is followed; a note whose "NoaBloc" leads to a
// drawing detail (read as a detail view and a placed detail); a set of
// datum target, tolerances and roughness in both byte orders; a product
// whose annotation reaches the connectors of its instance, in both.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/annotation_stream_writer.h"

int main(int argc, char** argv)
{
    using rivu_test::WriteAnnotationKindsStream;
    using rivu_test::WriteAnnotationSetStream;
    using rivu_test::WriteConstructionSetStream;
    return WriteSeeds(
        argc, argv,
        {WriteAnnotationSetStream(), WriteAnnotationSetStream("CATTPSSetData", false),
         WriteAnnotationSetStream("CATIAReleaseBloc"), WriteAnnotationSetStream("CATTPSViewData"),
         WriteConstructionSetStream(), WriteConstructionSetStream(false),
         rivu_test::WriteLinkedAnnotationSetStream("CATTPSNoa", "AnnotBloc", "DrwText"),
         rivu_test::WriteLinkedAnnotationSetStream("CATTPSDimension", "AnnotBloc", "DrwDimension"),
         rivu_test::WriteLinkedAnnotationSetStream("CATTPSText", "TTRSBloc", "CATMmrTTRS"),
         rivu_test::WriteLinkedAnnotationSetStream("CATTPSNoa", "NoaBloc", "DrwDetail"),
         WriteAnnotationKindsStream(), WriteAnnotationKindsStream(false),
         rivu_test::WriteProductAnnotationStream(), rivu_test::WriteProductAnnotationStream(false)});
}
