-- Neovim 0.7: ovls for Orvane files (*.ov), one server per root, the root
-- being the nearest folder above the file that holds ".git", else the
-- file's own folder. In an Orvane buffer K shows the card of the name under
-- the cursor, gd goes to its definition, <space>f formats the file, and
-- CTRL-X CTRL-O in Insert mode completes (members too, right after "." or
-- "::"). The Orvane interpreter's home folder goes into vim.g.ovls_home
-- (for example vim.g.ovls_home = '/opt/orvane', set before an Orvane file
-- is opened): ovls then offers its lib/ and ext/ after "import ".
vim.api.nvim_create_autocmd({ 'BufNewFile', 'BufRead' }, {
  pattern = '*.ov',
  command = 'setfiletype orvane',
})

local ovls_clients = {}
vim.api.nvim_create_autocmd('FileType', {
  pattern = 'orvane',
  callback = function(args)
    local folder = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ':p:h')
    local git = vim.fn.finddir('.git', folder .. ';')
    local root = git ~= '' and vim.fn.fnamemodify(git, ':p:h:h') or folder
    if not (ovls_clients[root] and vim.lsp.get_client_by_id(ovls_clients[root])) then
      local cmd = { 'ovls', vim.g.ovls_home } -- { 'ovls' } while it is nil
      ovls_clients[root] = vim.lsp.start_client({ name = 'ovls', cmd = cmd, root_dir = root })
    end
    vim.lsp.buf_attach_client(args.buf, ovls_clients[root])
    vim.bo[args.buf].omnifunc = 'v:lua.vim.lsp.omnifunc'
    local function map(keys, action)
      vim.keymap.set('n', keys, action, { buffer = args.buf })
    end
    map('K', vim.lsp.buf.hover)
    map('gd', vim.lsp.buf.definition)
    map('<space>f', vim.lsp.buf.formatting)
  end,
})
