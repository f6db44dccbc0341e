// The functions of the outside CATIA V4 plug-in, in the order they are
// looked up when it is loaded. A library that lacks any one is refused.
#include "plugin/shell/v4_plugin_loader.h"

namespace {

// The position of a name here is its index in the loader's function table. "cir2con" stands
// second, so the bind puts its address in slot 1, and V4PluginFunction("cir2con") finds the name
// at index 1 and returns that slot. Both sides walk this same array, so names may be moved or
// inserted without renumbering anything. Each entry must match the library's exported symbol
// exactly, case included, since dlsym compares the names as written. Adding a name makes it a
// condition of loading: a library without it is unloaded again, even if nobody calls that
// function. Removing one makes its lookup return null.
constexpr std::string_view kNames[] = {
    "cat_rodx_ver", "cir2con", "ckV4mdl", "ckV4sess", "con2cir", "con2ell", "con2hyp", "con2par",
    "ell2con", "exp_add_model", "exp_chk_file", "exp_chk_src", "exp_cln_env", "exp_copy_file",
    "exp_cur_model", "exp_del_model", "exp_free_model", "exp_model_list", "exp_open_file",
    "exp_read_model", "freemod", "horners", "horners2d", "hyp2con", "par2con", "rdV4titl",
    "rdaxscur", "rdbodfsa", "rd_brp_init", "rd_brp_end", "rd_brp_fsrf_num", "rd_brp_fsrf_adrs",
    "rd_brp_fsrf_loop", "rd_brp_fsrf_loopnum", "rd_brp_fsrf_coedgenum", "rd_brp_fsrf_surf",
    "rd_brp_fsrf_dir", "rd_brp_loop_fsrf", "rd_brp_loop_coedge", "rd_brp_loop_coedgenum",
    "rd_brp_loop_status", "rd_brp_coedge_loop", "rd_brp_coedge_fsrf", "rd_brp_coedge_pair",
    "rd_brp_coedge_adrs", "rd_brp_coedge_crv", "rd_brp_coedge_surf", "rd_brp_coedge_dir",
    "rd_brp_bodies_num", "rd_brp_current_body", "rd_brp_address", "rd_brp_type",
    "rd_brp_body_maxgap", "rd_brp_coedge_vertex", "rd_brp_curve_adrs", "rd_brp_curve_coedge",
    "rd_brp_vertex_curve", "rd_brp_coedge_next", "rd_brp_coedge_previous", "rdccvent", "rdcolrgb",
    "rdcoltab", "rddetcnt", "rddetadd", "rddetcom", "rdditpar", "rddittyp", "rdedgcrv", "utedgevl",
    "rdedgsup", "rdedgscr", "rden3Dtx", "rdentatt", "rdentattr", "rdentset", "rdentuse",
    "rdentype", "rdentyws", "rdfaceda", "rdfacedg", "rdfacgra", "rdfilter", "rdfiltcu", "rdfiltls",
    "rdidentf", "rdinimdl", "rdinises", "rdlaycur", "rdlayvis", "rdmatblk", "rdmatlen", "rdmdltit",
    "rdmkcurd", "get_ditto_context_transf", "get_ditto_context_attrib", "rddattno", "rdnumcom",
    "rdmodcom", "rdmodfnm", "rdmodinf", "rdmodno3", "rdmodsiz", "rdmodsuf", "rdmodtol", "rdmoduni",
    "rdmoddim", "rdmstwsp", "rdnumdit", "rdpeltyp", "rdprmbod", "rdrm3Ddi", "rdrmDRdi",
    "rd_ses_init", "rd_ses_init_model", "rd_ses_close_model", "rd_ses_workareas",
    "rd_ses_active_workarea", "rd_ses_workarea_components", "rd_ses_component_attr",
    "rd_ses_component_model", "rd_ses_model_components", "rd_ses_component_transf", "rd_ses_info",
    "rd_ses_unit", "rd_ses_in_session", "rd_ses_close", "rdsetedg", "rdsetent", "rdsetcur",
    "rdsetwsp", "rdskdfac", "rdskdfcl", "rdsolbod", "rdsolcan", "rdsolcal", "rdsolclo", "rdsolcon",
    "rdsolcub", "rdsolcyl", "rdsoldft", "rdsoldit", "rdsolfbd", "rdsolfcl", "rdsolfpr", "rdsolfsa",
    "rdsoloff", "rdsolpel", "rdsolpip", "rdsolprm", "rdsolpro", "rdsolprs", "rdsolsph", "rdsolshl",
    "rdsolsmr", "rdsolthk", "rdsoltor", "rdsoltrf", "rdsolupd", "rdsolvas", "rdsolvop", "rdsombod",
    "rdsombmt", "rdsurcan", "rdthkval", "rdvolfac", "rdwspcur", "rdwspent", "rdwspprt", "rdwspset",
    "tr3Daxis", "tr3Dbcrv", "tr3Dbsrf", "tr3Dcir", "tr3Dcir1", "tr3Dconc", "tr3Dcrv", "tr3Ddit",
    "tr3Dell", "tr3Dell1", "tr3Dhyp", "tr3Dhyp1", "tr3Dln", "tr3Dln1", "tr3Dpar", "tr3Dpar1",
    "tr3Dpln", "tr3Dpln1", "tr3Dpt", "tr3Dsol", "tr3Dsurf", "tr3Dvec", "trpfaedg", "trplnedg",
    "ut2Dminv", "determ2D", "ut2p2ln", "ut3Dminv", "determin", "ut3Dtrpt", "utbcrdat", "utbcrlmb",
    "utbsrdat", "utbsrlmb", "utbs2crv", "utbs2srf", "utccv2cv", "utcir2cv", "utcirrev", "utcon2bs",
    "utcon2su", "utcrv2pt", "utcrv2bs", "utcrvedg", "utcrvevl", "utcrvlmb", "utcrvsub", "utcyl2su",
    "utdatime", "utdatime2k", "utedg2cr", "utedg2pt", "utedg2p2", "utedgcrv", "utedgcr1",
    "utedgbox", "utedgdup", "utedgext", "utedginf", "utedglmb", "utedgslm", "utell2cv", "utellrev",
    "utfacbox", "utfacp2s", "utfacp2s2", "uthyp2cv", "uthyprev", "utaxsinv", "utln2edg", "utln2cv",
    "utln2bs", "utlnrev", "utlopbox", "utpar2cv", "utparrev", "utpatevl", "utpatlim", "utplnmat",
    "utplnevl", "utplnfli", "utplnsur", "utptdist", "utrepar2", "utreparm", "utrepedg", "utrev2su",
    "utrevcrv", "utedgrev", "utsol2ln", "utsph2su", "utsrf2bs", "utsrf2pl", "utsrfdgn", "utsrfevl",
    "utsrflim", "utsrflmb", "uttor2su", "utcrvstd", "utedgstd", "cat_wodx_ver", "exp_write_model2",
    "exp_write_model", "wractflt", "wraxis3D", "wrccv3D", "wrchdet3D", "wrchgaxs", "wrchgset",
    "wrchgtol", "wrcoltab", "wrcon3D", "wrcon3Dr", "wrcrv3D", "wrcuraxs", "wrdet3D", "wrdit3D",
    "wredge", "wredgrev", "wren3Dtx", "wrentlay", "wrentsho", "wrentcol", "wrentthk", "wrentpic",
    "wrentlty", "wrface", "wrfremod", "wrfilter", "wrplface", "wrgetid", "wrgetmat", "wrgettol",
    "wrgetuni", "wrgetmdm", "wrgetype", "wrgramod", "wrlaycur", "wrmodcom", "wrmodsiz", "wrmrgedg",
    "wrmrgedg2", "wrmwsp", "wrinimod", "wrinimd2", "wrinimws", "wrln3D", "wrpln", "wrpolsur",
    "wrset", "wrskin", "wrskin2", "wrsolid", "wrsurcan", "wrsurf", "wrpt3D", "wrtrmcon",
    "wrtrmcrv", "wrtrmln", "wrvol2es", "wrvolgra", "wrvolume", "wrvolume2", "wrV4mdl", "wrV4mdl2",
    "wr_ses_comp", "wr_ses_free", "wr_ses_init", "wr_ses_write", "wr_ses_model", "odxfree",
};

}  // namespace

// The span points at the constant array itself, so it stays valid for the whole run and may be
// asked for at any time, even during static initialisation. Its size follows the array: the bind
// sizes the function table from it, so a new name needs no count changed elsewhere. Nothing is
// copied, and callers cannot alter the names through it.
std::span<const std::string_view> V4PluginFunctionNames() { return kNames; }
