-- Capacity of a scale model in kg; null: no limit. Weights above it are refused.
ALTER TABLE korvo_pcp.balanca ADD COLUMN IF NOT EXISTS capacidade numeric(12,3);
