// Every function the binding asks of the V4 plug-in, as a refusal (-1).
// The families' own files define the functions they serve; those strong
// definitions replace these. The arguments are not declared: a refusal reads
// none of them, and a caller that declares its own signature calls this
// through a pointer of its own type, which returns -1 in the same register.
// The second build leaves one name out (RIVU_V4S_LEAVE_OUT_<name>).

#define V4S_REFUSE(name) \
    extern "C" __attribute__((weak, visibility("default"))) int name() { return -1; }

// clang-format off
#ifndef RIVU_V4S_LEAVE_OUT_cat_rodx_ver
V4S_REFUSE(cat_rodx_ver)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_cir2con
V4S_REFUSE(cir2con)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_ckV4mdl
V4S_REFUSE(ckV4mdl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_ckV4sess
V4S_REFUSE(ckV4sess)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_con2cir
V4S_REFUSE(con2cir)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_con2ell
V4S_REFUSE(con2ell)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_con2hyp
V4S_REFUSE(con2hyp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_con2par
V4S_REFUSE(con2par)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_ell2con
V4S_REFUSE(ell2con)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_add_model
V4S_REFUSE(exp_add_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_chk_file
V4S_REFUSE(exp_chk_file)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_chk_src
V4S_REFUSE(exp_chk_src)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_cln_env
V4S_REFUSE(exp_cln_env)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_copy_file
V4S_REFUSE(exp_copy_file)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_cur_model
V4S_REFUSE(exp_cur_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_del_model
V4S_REFUSE(exp_del_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_free_model
V4S_REFUSE(exp_free_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_model_list
V4S_REFUSE(exp_model_list)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_open_file
V4S_REFUSE(exp_open_file)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_read_model
V4S_REFUSE(exp_read_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_freemod
V4S_REFUSE(freemod)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_horners
V4S_REFUSE(horners)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_horners2d
V4S_REFUSE(horners2d)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_hyp2con
V4S_REFUSE(hyp2con)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_par2con
V4S_REFUSE(par2con)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdV4titl
V4S_REFUSE(rdV4titl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdaxscur
V4S_REFUSE(rdaxscur)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdbodfsa
V4S_REFUSE(rdbodfsa)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_init
V4S_REFUSE(rd_brp_init)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_end
V4S_REFUSE(rd_brp_end)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_fsrf_num
V4S_REFUSE(rd_brp_fsrf_num)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_fsrf_adrs
V4S_REFUSE(rd_brp_fsrf_adrs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_fsrf_loop
V4S_REFUSE(rd_brp_fsrf_loop)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_fsrf_loopnum
V4S_REFUSE(rd_brp_fsrf_loopnum)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_fsrf_coedgenum
V4S_REFUSE(rd_brp_fsrf_coedgenum)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_fsrf_surf
V4S_REFUSE(rd_brp_fsrf_surf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_fsrf_dir
V4S_REFUSE(rd_brp_fsrf_dir)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_loop_fsrf
V4S_REFUSE(rd_brp_loop_fsrf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_loop_coedge
V4S_REFUSE(rd_brp_loop_coedge)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_loop_coedgenum
V4S_REFUSE(rd_brp_loop_coedgenum)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_loop_status
V4S_REFUSE(rd_brp_loop_status)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_loop
V4S_REFUSE(rd_brp_coedge_loop)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_fsrf
V4S_REFUSE(rd_brp_coedge_fsrf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_pair
V4S_REFUSE(rd_brp_coedge_pair)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_adrs
V4S_REFUSE(rd_brp_coedge_adrs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_crv
V4S_REFUSE(rd_brp_coedge_crv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_surf
V4S_REFUSE(rd_brp_coedge_surf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_dir
V4S_REFUSE(rd_brp_coedge_dir)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_bodies_num
V4S_REFUSE(rd_brp_bodies_num)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_current_body
V4S_REFUSE(rd_brp_current_body)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_address
V4S_REFUSE(rd_brp_address)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_type
V4S_REFUSE(rd_brp_type)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_body_maxgap
V4S_REFUSE(rd_brp_body_maxgap)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_vertex
V4S_REFUSE(rd_brp_coedge_vertex)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_curve_adrs
V4S_REFUSE(rd_brp_curve_adrs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_curve_coedge
V4S_REFUSE(rd_brp_curve_coedge)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_vertex_curve
V4S_REFUSE(rd_brp_vertex_curve)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_next
V4S_REFUSE(rd_brp_coedge_next)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_brp_coedge_previous
V4S_REFUSE(rd_brp_coedge_previous)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdccvent
V4S_REFUSE(rdccvent)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdcolrgb
V4S_REFUSE(rdcolrgb)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdcoltab
V4S_REFUSE(rdcoltab)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rddetcnt
V4S_REFUSE(rddetcnt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rddetadd
V4S_REFUSE(rddetadd)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rddetcom
V4S_REFUSE(rddetcom)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdditpar
V4S_REFUSE(rdditpar)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rddittyp
V4S_REFUSE(rddittyp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdedgcrv
V4S_REFUSE(rdedgcrv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgevl
V4S_REFUSE(utedgevl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdedgsup
V4S_REFUSE(rdedgsup)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdedgscr
V4S_REFUSE(rdedgscr)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rden3Dtx
V4S_REFUSE(rden3Dtx)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdentatt
V4S_REFUSE(rdentatt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdentattr
V4S_REFUSE(rdentattr)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdentset
V4S_REFUSE(rdentset)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdentuse
V4S_REFUSE(rdentuse)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdentype
V4S_REFUSE(rdentype)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdentyws
V4S_REFUSE(rdentyws)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdfaceda
V4S_REFUSE(rdfaceda)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdfacedg
V4S_REFUSE(rdfacedg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdfacgra
V4S_REFUSE(rdfacgra)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdfilter
V4S_REFUSE(rdfilter)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdfiltcu
V4S_REFUSE(rdfiltcu)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdfiltls
V4S_REFUSE(rdfiltls)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdidentf
V4S_REFUSE(rdidentf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdinimdl
V4S_REFUSE(rdinimdl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdinises
V4S_REFUSE(rdinises)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdlaycur
V4S_REFUSE(rdlaycur)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdlayvis
V4S_REFUSE(rdlayvis)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmatblk
V4S_REFUSE(rdmatblk)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmatlen
V4S_REFUSE(rdmatlen)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmdltit
V4S_REFUSE(rdmdltit)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmkcurd
V4S_REFUSE(rdmkcurd)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_get_ditto_context_transf
V4S_REFUSE(get_ditto_context_transf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_get_ditto_context_attrib
V4S_REFUSE(get_ditto_context_attrib)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rddattno
V4S_REFUSE(rddattno)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdnumcom
V4S_REFUSE(rdnumcom)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmodcom
V4S_REFUSE(rdmodcom)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmodfnm
V4S_REFUSE(rdmodfnm)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmodinf
V4S_REFUSE(rdmodinf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmodno3
V4S_REFUSE(rdmodno3)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmodsiz
V4S_REFUSE(rdmodsiz)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmodsuf
V4S_REFUSE(rdmodsuf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmodtol
V4S_REFUSE(rdmodtol)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmoduni
V4S_REFUSE(rdmoduni)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmoddim
V4S_REFUSE(rdmoddim)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdmstwsp
V4S_REFUSE(rdmstwsp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdnumdit
V4S_REFUSE(rdnumdit)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdpeltyp
V4S_REFUSE(rdpeltyp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdprmbod
V4S_REFUSE(rdprmbod)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdrm3Ddi
V4S_REFUSE(rdrm3Ddi)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdrmDRdi
V4S_REFUSE(rdrmDRdi)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_init
V4S_REFUSE(rd_ses_init)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_init_model
V4S_REFUSE(rd_ses_init_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_close_model
V4S_REFUSE(rd_ses_close_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_workareas
V4S_REFUSE(rd_ses_workareas)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_active_workarea
V4S_REFUSE(rd_ses_active_workarea)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_workarea_components
V4S_REFUSE(rd_ses_workarea_components)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_component_attr
V4S_REFUSE(rd_ses_component_attr)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_component_model
V4S_REFUSE(rd_ses_component_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_model_components
V4S_REFUSE(rd_ses_model_components)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_component_transf
V4S_REFUSE(rd_ses_component_transf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_info
V4S_REFUSE(rd_ses_info)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_unit
V4S_REFUSE(rd_ses_unit)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_in_session
V4S_REFUSE(rd_ses_in_session)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rd_ses_close
V4S_REFUSE(rd_ses_close)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsetedg
V4S_REFUSE(rdsetedg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsetent
V4S_REFUSE(rdsetent)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsetcur
V4S_REFUSE(rdsetcur)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsetwsp
V4S_REFUSE(rdsetwsp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdskdfac
V4S_REFUSE(rdskdfac)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdskdfcl
V4S_REFUSE(rdskdfcl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolbod
V4S_REFUSE(rdsolbod)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolcan
V4S_REFUSE(rdsolcan)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolcal
V4S_REFUSE(rdsolcal)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolclo
V4S_REFUSE(rdsolclo)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolcon
V4S_REFUSE(rdsolcon)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolcub
V4S_REFUSE(rdsolcub)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolcyl
V4S_REFUSE(rdsolcyl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsoldft
V4S_REFUSE(rdsoldft)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsoldit
V4S_REFUSE(rdsoldit)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolfbd
V4S_REFUSE(rdsolfbd)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolfcl
V4S_REFUSE(rdsolfcl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolfpr
V4S_REFUSE(rdsolfpr)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolfsa
V4S_REFUSE(rdsolfsa)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsoloff
V4S_REFUSE(rdsoloff)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolpel
V4S_REFUSE(rdsolpel)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolpip
V4S_REFUSE(rdsolpip)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolprm
V4S_REFUSE(rdsolprm)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolpro
V4S_REFUSE(rdsolpro)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolprs
V4S_REFUSE(rdsolprs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolsph
V4S_REFUSE(rdsolsph)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolshl
V4S_REFUSE(rdsolshl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolsmr
V4S_REFUSE(rdsolsmr)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolthk
V4S_REFUSE(rdsolthk)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsoltor
V4S_REFUSE(rdsoltor)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsoltrf
V4S_REFUSE(rdsoltrf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolupd
V4S_REFUSE(rdsolupd)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolvas
V4S_REFUSE(rdsolvas)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsolvop
V4S_REFUSE(rdsolvop)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsombod
V4S_REFUSE(rdsombod)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsombmt
V4S_REFUSE(rdsombmt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdsurcan
V4S_REFUSE(rdsurcan)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdthkval
V4S_REFUSE(rdthkval)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdvolfac
V4S_REFUSE(rdvolfac)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdwspcur
V4S_REFUSE(rdwspcur)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdwspent
V4S_REFUSE(rdwspent)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdwspprt
V4S_REFUSE(rdwspprt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_rdwspset
V4S_REFUSE(rdwspset)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Daxis
V4S_REFUSE(tr3Daxis)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dbcrv
V4S_REFUSE(tr3Dbcrv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dbsrf
V4S_REFUSE(tr3Dbsrf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dcir
V4S_REFUSE(tr3Dcir)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dcir1
V4S_REFUSE(tr3Dcir1)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dconc
V4S_REFUSE(tr3Dconc)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dcrv
V4S_REFUSE(tr3Dcrv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Ddit
V4S_REFUSE(tr3Ddit)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dell
V4S_REFUSE(tr3Dell)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dell1
V4S_REFUSE(tr3Dell1)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dhyp
V4S_REFUSE(tr3Dhyp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dhyp1
V4S_REFUSE(tr3Dhyp1)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dln
V4S_REFUSE(tr3Dln)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dln1
V4S_REFUSE(tr3Dln1)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dpar
V4S_REFUSE(tr3Dpar)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dpar1
V4S_REFUSE(tr3Dpar1)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dpln
V4S_REFUSE(tr3Dpln)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dpln1
V4S_REFUSE(tr3Dpln1)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dpt
V4S_REFUSE(tr3Dpt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dsol
V4S_REFUSE(tr3Dsol)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dsurf
V4S_REFUSE(tr3Dsurf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_tr3Dvec
V4S_REFUSE(tr3Dvec)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_trpfaedg
V4S_REFUSE(trpfaedg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_trplnedg
V4S_REFUSE(trplnedg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_ut2Dminv
V4S_REFUSE(ut2Dminv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_determ2D
V4S_REFUSE(determ2D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_ut2p2ln
V4S_REFUSE(ut2p2ln)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_ut3Dminv
V4S_REFUSE(ut3Dminv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_determin
V4S_REFUSE(determin)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_ut3Dtrpt
V4S_REFUSE(ut3Dtrpt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utbcrdat
V4S_REFUSE(utbcrdat)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utbcrlmb
V4S_REFUSE(utbcrlmb)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utbsrdat
V4S_REFUSE(utbsrdat)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utbsrlmb
V4S_REFUSE(utbsrlmb)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utbs2crv
V4S_REFUSE(utbs2crv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utbs2srf
V4S_REFUSE(utbs2srf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utccv2cv
V4S_REFUSE(utccv2cv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcir2cv
V4S_REFUSE(utcir2cv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcirrev
V4S_REFUSE(utcirrev)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcon2bs
V4S_REFUSE(utcon2bs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcon2su
V4S_REFUSE(utcon2su)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcrv2pt
V4S_REFUSE(utcrv2pt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcrv2bs
V4S_REFUSE(utcrv2bs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcrvedg
V4S_REFUSE(utcrvedg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcrvevl
V4S_REFUSE(utcrvevl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcrvlmb
V4S_REFUSE(utcrvlmb)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcrvsub
V4S_REFUSE(utcrvsub)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcyl2su
V4S_REFUSE(utcyl2su)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utdatime
V4S_REFUSE(utdatime)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utdatime2k
V4S_REFUSE(utdatime2k)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedg2cr
V4S_REFUSE(utedg2cr)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedg2pt
V4S_REFUSE(utedg2pt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedg2p2
V4S_REFUSE(utedg2p2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgcrv
V4S_REFUSE(utedgcrv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgcr1
V4S_REFUSE(utedgcr1)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgbox
V4S_REFUSE(utedgbox)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgdup
V4S_REFUSE(utedgdup)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgext
V4S_REFUSE(utedgext)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedginf
V4S_REFUSE(utedginf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedglmb
V4S_REFUSE(utedglmb)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgslm
V4S_REFUSE(utedgslm)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utell2cv
V4S_REFUSE(utell2cv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utellrev
V4S_REFUSE(utellrev)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utfacbox
V4S_REFUSE(utfacbox)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utfacp2s
V4S_REFUSE(utfacp2s)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utfacp2s2
V4S_REFUSE(utfacp2s2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_uthyp2cv
V4S_REFUSE(uthyp2cv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_uthyprev
V4S_REFUSE(uthyprev)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utaxsinv
V4S_REFUSE(utaxsinv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utln2edg
V4S_REFUSE(utln2edg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utln2cv
V4S_REFUSE(utln2cv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utln2bs
V4S_REFUSE(utln2bs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utlnrev
V4S_REFUSE(utlnrev)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utlopbox
V4S_REFUSE(utlopbox)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utpar2cv
V4S_REFUSE(utpar2cv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utparrev
V4S_REFUSE(utparrev)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utpatevl
V4S_REFUSE(utpatevl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utpatlim
V4S_REFUSE(utpatlim)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utplnmat
V4S_REFUSE(utplnmat)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utplnevl
V4S_REFUSE(utplnevl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utplnfli
V4S_REFUSE(utplnfli)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utplnsur
V4S_REFUSE(utplnsur)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utptdist
V4S_REFUSE(utptdist)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utrepar2
V4S_REFUSE(utrepar2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utreparm
V4S_REFUSE(utreparm)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utrepedg
V4S_REFUSE(utrepedg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utrev2su
V4S_REFUSE(utrev2su)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utrevcrv
V4S_REFUSE(utrevcrv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgrev
V4S_REFUSE(utedgrev)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsol2ln
V4S_REFUSE(utsol2ln)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsph2su
V4S_REFUSE(utsph2su)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsrf2bs
V4S_REFUSE(utsrf2bs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsrf2pl
V4S_REFUSE(utsrf2pl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsrfdgn
V4S_REFUSE(utsrfdgn)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsrfevl
V4S_REFUSE(utsrfevl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsrflim
V4S_REFUSE(utsrflim)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utsrflmb
V4S_REFUSE(utsrflmb)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_uttor2su
V4S_REFUSE(uttor2su)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utcrvstd
V4S_REFUSE(utcrvstd)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_utedgstd
V4S_REFUSE(utedgstd)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_cat_wodx_ver
V4S_REFUSE(cat_wodx_ver)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_write_model2
V4S_REFUSE(exp_write_model2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_exp_write_model
V4S_REFUSE(exp_write_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wractflt
V4S_REFUSE(wractflt)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wraxis3D
V4S_REFUSE(wraxis3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrccv3D
V4S_REFUSE(wrccv3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrchdet3D
V4S_REFUSE(wrchdet3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrchgaxs
V4S_REFUSE(wrchgaxs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrchgset
V4S_REFUSE(wrchgset)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrchgtol
V4S_REFUSE(wrchgtol)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrcoltab
V4S_REFUSE(wrcoltab)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrcon3D
V4S_REFUSE(wrcon3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrcon3Dr
V4S_REFUSE(wrcon3Dr)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrcrv3D
V4S_REFUSE(wrcrv3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrcuraxs
V4S_REFUSE(wrcuraxs)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrdet3D
V4S_REFUSE(wrdet3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrdit3D
V4S_REFUSE(wrdit3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wredge
V4S_REFUSE(wredge)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wredgrev
V4S_REFUSE(wredgrev)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wren3Dtx
V4S_REFUSE(wren3Dtx)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrentlay
V4S_REFUSE(wrentlay)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrentsho
V4S_REFUSE(wrentsho)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrentcol
V4S_REFUSE(wrentcol)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrentthk
V4S_REFUSE(wrentthk)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrentpic
V4S_REFUSE(wrentpic)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrentlty
V4S_REFUSE(wrentlty)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrface
V4S_REFUSE(wrface)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrfremod
V4S_REFUSE(wrfremod)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrfilter
V4S_REFUSE(wrfilter)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrplface
V4S_REFUSE(wrplface)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrgetid
V4S_REFUSE(wrgetid)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrgetmat
V4S_REFUSE(wrgetmat)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrgettol
V4S_REFUSE(wrgettol)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrgetuni
V4S_REFUSE(wrgetuni)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrgetmdm
V4S_REFUSE(wrgetmdm)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrgetype
V4S_REFUSE(wrgetype)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrgramod
V4S_REFUSE(wrgramod)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrlaycur
V4S_REFUSE(wrlaycur)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrmodcom
V4S_REFUSE(wrmodcom)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrmodsiz
V4S_REFUSE(wrmodsiz)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrmrgedg
V4S_REFUSE(wrmrgedg)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrmrgedg2
V4S_REFUSE(wrmrgedg2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrmwsp
V4S_REFUSE(wrmwsp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrinimod
V4S_REFUSE(wrinimod)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrinimd2
V4S_REFUSE(wrinimd2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrinimws
V4S_REFUSE(wrinimws)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrln3D
V4S_REFUSE(wrln3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrpln
V4S_REFUSE(wrpln)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrpolsur
V4S_REFUSE(wrpolsur)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrset
V4S_REFUSE(wrset)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrskin
V4S_REFUSE(wrskin)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrskin2
V4S_REFUSE(wrskin2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrsolid
V4S_REFUSE(wrsolid)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrsurcan
V4S_REFUSE(wrsurcan)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrsurf
V4S_REFUSE(wrsurf)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrpt3D
V4S_REFUSE(wrpt3D)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrtrmcon
V4S_REFUSE(wrtrmcon)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrtrmcrv
V4S_REFUSE(wrtrmcrv)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrtrmln
V4S_REFUSE(wrtrmln)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrvol2es
V4S_REFUSE(wrvol2es)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrvolgra
V4S_REFUSE(wrvolgra)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrvolume
V4S_REFUSE(wrvolume)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrvolume2
V4S_REFUSE(wrvolume2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrV4mdl
V4S_REFUSE(wrV4mdl)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wrV4mdl2
V4S_REFUSE(wrV4mdl2)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wr_ses_comp
V4S_REFUSE(wr_ses_comp)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wr_ses_free
V4S_REFUSE(wr_ses_free)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wr_ses_init
V4S_REFUSE(wr_ses_init)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wr_ses_write
V4S_REFUSE(wr_ses_write)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_wr_ses_model
V4S_REFUSE(wr_ses_model)
#endif
#ifndef RIVU_V4S_LEAVE_OUT_odxfree
V4S_REFUSE(odxfree)
#endif
// clang-format on
