"""Configuration lines of the verdicts that the example set gives once or
not at all, so that a test over both meets every verdict name."""

MORE_LINES = [
    "OFR_AMR-WB 1 UMTS_AMR-WB 0", "UMTS_AMR-WB 5 OFR_AMR-WB 3", "GSM_EFR 1 GSM_EFR 1",
    "UMTS_AMR ---x-x-x ---x-x-x 3 y UMTS_AMR_2 -----x-- -----x-- 1 n",
    "UMTS_AMR -----x-- -----x-- 1 y UMTS_AMR_2 ---x---- ---x---- 1 n",
    "UMTS_AMR 1 UMTS_AMR_2 11", "UMTS_AMR 0 UMTS_AMR_2 11", "UMTS_AMR 11 UMTS_AMR_2 1",
    "UMTS_AMR 4 UMTS_AMR_2 -----x-- -----x-- 1 y",
    "UMTS_AMR x--x-x-x x--x-x-x 4 y UMTS_AMR_2 ---x-x-x ---x-x-x 3 y",
    "UMTS_AMR -----x-- -----x-- 1 y UMTS_AMR_2 ---x---- ---x---- 1 y",
    "FR_AMR x------x xxxxxxxx 2 y FR_AMR x----x-- x----x-- 2 n",
    "FR_AMR 1 FR_AMR ---x-x-- xxxxxxxx 2 y", "FR_AMR 11 FR_AMR 13",
]
