#!/usr/bin/env bash
# Neovim (headless) as the client of `kivradoc lsp`: it opens a file of a fixture project, waits
# for the diagnostics, asks for a definition and the references, and the answers are checked.
#   neovim_test.sh KIVRADOC FIXTURE_DIR
set -euo pipefail
kivradoc=$(realpath "$1")
root=$(realpath "$2")
if ! command -v nvim >/dev/null; then
    echo "SKIPPED: nvim is missing (apt-get install neovim)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/client.lua" <<'LUA'
local out = assert(io.open(os.getenv("OUT"), "w"))
local file = os.getenv("FILE")
local uri = vim.uri_from_fname(file)
local diagnostics = nil
-- VB files are written in code page 932.
vim.o.fileencodings = "cp932"
local id = vim.lsp.start_client({
  name = "kivra",
  cmd = { os.getenv("KIVRADOC"), "lsp" },
  root_dir = os.getenv("ROOT"),
  handlers = {
    ["textDocument/publishDiagnostics"] = function(err, result, ctx, config)
      if result.uri == uri then diagnostics = result.diagnostics end
      vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
    end,
  },
})
vim.cmd("edit " .. vim.fn.fnameescape(file))
local buf = vim.api.nvim_get_current_buf()
vim.lsp.buf_attach_client(buf, id)
vim.wait(20000, function() return diagnostics ~= nil end, 20)
local codes = {}
for _, d in ipairs(diagnostics or {}) do table.insert(codes, d.code .. "@" .. d.range.start.line) end
table.sort(codes)
out:write("diagnostics " .. table.concat(codes, " ") .. "\n")
local client = vim.lsp.get_client_by_id(id)
local at = { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = 32, character = 5 } }
local def = client.request_sync("textDocument/definition", at, 20000, buf)
for _, l in ipairs(def and def.result or {}) do
  out:write("definition " .. vim.fn.fnamemodify(vim.uri_to_fname(l.uri), ":t") .. ":" .. l.range.start.line ..
            ":" .. l.range.start.character .. "\n")
end
at.context = { includeDeclaration = true }
local refs = client.request_sync("textDocument/references", at, 20000, buf)
local lines = {}
for _, l in ipairs(refs and refs.result or {}) do table.insert(lines, tostring(l.range.start.line)) end
table.sort(lines)
out:write("references " .. table.concat(lines, " ") .. "\n")
-- A local of Helper: the server reads it from the text Neovim sent.
local hover = client.request_sync("textDocument/hover", { textDocument = at.textDocument,
  position = { line = 40, character = 9 } }, 20000, buf)
out:write("hover " .. ((hover and hover.result and hover.result.contents.value or ""):match("Dim gCount As Long") or "none") .. "\n")
out:close()
client.stop()
vim.wait(5000, function() return vim.lsp.get_client_by_id(id) == nil end, 20)
vim.cmd("qa!")
LUA
OUT="$work/out.txt" FILE="$root/modMain.bas" KIVRADOC="$kivradoc" ROOT="$root" \
    timeout 120 nvim --headless --clean -n -c "luafile $work/client.lua" >"$work/nvim.log" 2>&1 || true
# modMain.bas is in both projects of the folder: what both find in it (the DLL's unused Main is
# not shown, the Exe calls it).
expected='diagnostics empty-procedure@57 unused-constant@6 unused-constant@7 unused-declare@4 unused-enum@21 unused-parameter@39 unused-procedure@49 unused-procedure@53 unused-procedure@60 unused-type@14 unused-variable@29 unused-variable@9
definition modMain.bas:39:12
references 32 39
hover Dim gCount As Long'
if [ ! -f "$work/out.txt" ] || [ "$(cat "$work/out.txt")" != "$expected" ]; then
    echo "Neovim's session gave:"
    cat "$work/out.txt" 2>/dev/null || echo "(nothing)"
    echo "expected:"
    echo "$expected"
    echo "--- nvim's output:"
    cat "$work/nvim.log"
    exit 1
fi
echo "Neovim: diagnostics, definition, references and hover as expected"
