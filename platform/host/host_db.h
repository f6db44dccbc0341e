// The host's entity database functions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host_records.h"

// Stores a new entity made from `e` (its kind and geometry part; the arrays it
// points to are copied). `status`: 1 visible, 256 blanked. `out` receives the
// new handle, `ok` whether it was stored. The entity gets the next persistent
// identifier and selection bit 1.
void store_ent(ent* e, db_list_ent_type** out, uint16_t status, uint8_t color, int32_t level,
               const attributes* attrib, bool* ok);

// Stores a surface (kind 256) with the host's current attributes; the
// entities it refers to (base, basis, curves) become part of it. Null when
// refused.
void put_surf_in_db(surf_type* s, uint8_t color, int32_t level, int blanked,
                    db_list_ent_type** out);
void put_nurbs_in_db(nb_type* nb, uint8_t color, int32_t level, const attributes* attrib,
                     int blanked, db_list_ent_type** out);
void put_spline_in_db(spline* sp, int n_segs, uint8_t color, int32_t level, int flags, int blanked,
                      db_list_ent_type** out);

// Storage for a record's arrays, sized from its counts (`alloc_surf_data_ptr`:
// knots and points of kind 0, coefficients of kind 1, the data of kind 4;
// `alloc_spline_data_ptr`: the coefficients). The host keeps it until the
// record is stored (which releases it and clears the pointers) or released.
bool alloc_surf_data_ptr(surf_type* s, int flags);
bool alloc_spline_data_ptr(spline* sp, int flags);
void free_surf_data_ptr(surf_type* s);
void free_spline_data_ptr(spline* sp);

// Memory from the host's table allocator (note texts); null when refused.
void* mTableAlloc(size_t size, void** handle);
void mTableFree(void* p);

// The limit of the surface data manager, in patches of 384 bytes.
class CSurfDataMgr {
public:
    static int get_max_n_surf_patches();
    // False when the host cannot raise its limit that far.
    static bool put_max_n_surf_patches(int n);
};

// Reads the record of a handle; 0 on success, -1 when it is no entity.
int get_ent_from_eptr(const db_list_ent_type* p, ent* e);
void fill_in_ent(ent* e, const db_list_ent_type* p);
// Writes a record back (found by its `eptr`); 0 on success.
int rewrite_ent(ent* e, int flags);
// Deletes an entity. An entity in use loses one use instead; one that is
// part of another entity stays. 0 on success, -1 for a handle that is no
// entity.
int delete_ent(db_list_ent_type* p, int erase, int undoable, int children, int* out, int quiet);

// Walks: the next entity after `*pos` (start with `db_start`) whose
// selection bits hold all of `sel_mask` and whose kind meets `kind_mask`.
// `*pos` and `*found` become its handle and `e` its record. `get_raw_ent`
// also visits the entities that are part of others.
bool get_ent(db_list_ent_type** pos, ent* e, db_list_ent_type** found, uint16_t sel_mask,
             int32_t kind_mask);
bool get_raw_ent(db_list_ent_type** pos, ent* e, db_list_ent_type** found, uint16_t sel_mask,
                 int32_t kind_mask);

// Empties the document.
void dbinit();

// Selection bits.
void sel_bit_turn_on(ent* e, uint16_t bits);
void sel_bit_turn_off(ent* e, uint16_t bits);
// The database's revision: it moves with every change of its entities and
// never repeats, so what is derived from them is rebuilt only when it moved.
uint64_t db_revision();
// On every entity whose kind meets `kind_mask` and whose selection bits
// hold `sel_mask`: set `set_bits`, then clear `clear_bits`.
void set_clr_sel_bits(uint16_t set_bits, uint16_t clear_bits, int reserved1, int reserved2,
                      int32_t kind_mask, uint16_t sel_mask, int reserved3);

// Undo transactions: everything changed after the start is put back by
// `UndoTransTerminate` or kept by `UndoTransCommit`. Nested starts join the
// outer transaction.
char UndoTransStart();
void UndoTransCommit();
void UndoTransTerminate();

// Transformations: `xform_setup` takes a 4 x 4 matrix (row major, the
// translation in the last column); `xform_store_ent` stores a moved copy.
void xform_setup(const double m[16], int mode);
void free_xform_data();
bool xform_store_ent(const ent* e, db_list_ent_type** out);

// Why the last store, rewrite or load was refused.
const std::string& host_last_error();
