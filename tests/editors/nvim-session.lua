-- Drives Neovim's own LSP client against ovls, headless: loads the
-- configuration the README shows (ovls.lua), opens main.ov of a copy of the
-- project, and checks what the client received against expected.json:
-- the diagnostics, the hover of a user function and of a built-in class,
-- the diagnostics after a fix, the members offered after a dot (also
-- asked for by hand, in parentheses, within a name), the libraries of the
-- home folder the configuration gives after "import ", library paths after
-- "import " from a server given a home folder, hover and definition on a
-- member whatever was asked before, gd at the end of a member chain,
-- completion and gd from a file whose import was edited and closed unsaved,
-- hover at the first letter of a name outside ASCII, gd and a card of
-- documentation over lines in a file of CR LF line ends, the diagnostics of a string and of braces left open, shown on
-- their lines, gd on a module's own names inside it and its class after "new "
-- where it is imported, the text formatting gives (also for a
-- document it makes longer, grows.ov, and a file of lone CRs, saved), a
-- formatted file of 10,000 lines left unmodified, and the server's own exit
-- status after shutdown and exit. Every wait has a deadline; a failure
-- prints what was received and quits with status 1.
--   nvim --headless --clean -c 'luafile nvim-session.lua' <config> <expected.json> <main.ov>
local DEADLINE_MS = 10000
local config, expected_file, main = unpack(vim.fn.argv())

local function fail(what, received)
  io.stderr:write('nvim: ' .. what .. '\nreceived: ' .. vim.inspect(received) .. '\n')
  vim.cmd('cquit 1')
end

local function check(ok, what, received)
  if not ok then
    fail(what, received)
    error('stopped', 0)
  end
end

local function read(file)
  local f = assert(io.open(file, 'rb'))
  local text = f:read('*a')
  f:close()
  return text
end

-- The server's exit as the client saw it, and every publishDiagnostics.
-- While `home` is set, a server the configuration starts is given that
-- home folder, as a user who installed the interpreter gives it.
local exit_info
local published = {}
local home
local start_client = vim.lsp.start_client
vim.lsp.start_client = function(cfg)
  if home then cfg.cmd = { cfg.cmd[1], home } end
  cfg.on_exit = function(code, signal) exit_info = { code = code, signal = signal } end
  return start_client(cfg)
end
local on_publish = vim.lsp.handlers['textDocument/publishDiagnostics']
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, cfg)
  table.insert(published, result)
  return on_publish(err, result, ctx, cfg)
end

-- Waits for the next publishDiagnostics of the buffer's document.
local function next_diagnostics(bufnr, seen)
  local uri = vim.uri_from_bufnr(bufnr)
  local function found()
    for i = seen + 1, #published do
      if published[i].uri == uri then return i end
    end
  end
  check(vim.wait(DEADLINE_MS, function() return found() ~= nil end, 10),
    'no diagnostics for ' .. uri, published)
  return found()
end

-- The client's diagnostics of the buffer in the protocol's terms.
local function buffer_diagnostics(bufnr)
  local list = {}
  for _, d in ipairs(vim.diagnostic.get(bufnr)) do
    table.insert(list, {
      range = { d.lnum, d.col, d.end_lnum, d.end_col },
      message = d.message,
      source = d.source,
      severity = d.severity,
    })
  end
  return list
end

-- The row (1-based) and column (0-based) of the first `text` in the buffer.
local function find(bufnr, text)
  for row, line in ipairs(vim.api.nvim_buf_get_lines(bufnr, 0, -1, false)) do
    local col = line:find(text, 1, true)
    if col then return row, col - 1 end
  end
  fail('not in the buffer: ' .. text, vim.api.nvim_buf_get_lines(bufnr, 0, -1, false))
  error('stopped', 0)
end

local function request(bufnr, method, params)
  local answers, err = vim.lsp.buf_request_sync(bufnr, method, params, DEADLINE_MS)
  check(answers ~= nil, method .. ': ' .. tostring(err), answers)
  local _, answer = next(answers)
  check(answer and answer.err == nil, method .. ' failed', answers)
  return answer.result
end

-- The words of the omni completion's menu made of a completion answer.
local function menu_words(result)
  local words = {}
  for _, item in ipairs(vim.lsp.util.text_document_completion_list_to_complete_items(result, '')) do
    table.insert(words, item.abbr)
  end
  return words
end

-- The members listed after `line`, a dot typed on a new line below row
-- `row` of `bufnr`, as the trigger character asks for them; the line is
-- taken out again. Also the answer as it came.
local function members_after_dot(bufnr, row, line)
  vim.api.nvim_buf_set_lines(bufnr, row, row, true, { line })
  local result = request(bufnr, 'textDocument/completion', {
    textDocument = { uri = vim.uri_from_bufnr(bufnr) },
    position = { line = row, character = vim.lsp.util.character_offset(bufnr, row, #line, 'utf-16') },
    context = { triggerKind = 2, triggerCharacter = '.' },
  })
  vim.api.nvim_buf_set_lines(bufnr, row, row + 1, true, {})
  return menu_words(result), result
end

local function keys(text)
  return vim.api.nvim_replace_termcodes(text, true, false, true)
end

-- Waits until the one ovls client counts as the buffer's (once the server
-- has answered "initialize"); `what` names the failure.
local function attached(bufnr, what)
  check(vim.wait(DEADLINE_MS, function() return vim.tbl_count(vim.lsp.buf_get_clients(bufnr)) == 1 end, 10),
    what, vim.lsp.get_active_clients())
end

-- Writes `text` (bytes as they are) to the file `name` beside `main` and
-- edits it, hiding the current buffer; returns the buffer and the path.
local function visit(main, name, text)
  local path = vim.fn.fnamemodify(main, ':h') .. '/' .. name
  local f = assert(io.open(path, 'wb'))
  f:write(text)
  f:close()
  vim.cmd('hide edit ' .. vim.fn.fnameescape(path))
  local bufnr = vim.api.nvim_get_current_buf()
  attached(bufnr, 'no ovls client on ' .. name)
  return bufnr, path
end

-- A text of 10,000 lines in the house layout, LF line ends.
local function long_formatted()
  local parts = {}
  for i = 1, 2000 do
    table.insert(parts, ('function f%d()\n{\n\treturn %d;\n}\n\n'):format(i, i))
  end
  return table.concat(parts)
end

-- Opens `file` (beside `main`) in a window of its own, once its ovls client
-- has attached and published its diagnostics; returns the buffer and where
-- those diagnostics stand in `published`, for `next_diagnostics`.
local function open_beside(file, main)
  vim.cmd('split ' .. vim.fn.fnameescape(vim.fn.fnamemodify(main, ':h') .. '/' .. file))
  local bufnr = vim.api.nvim_get_current_buf()
  check(vim.bo[bufnr].omnifunc == 'v:lua.vim.lsp.omnifunc', 'omnifunc of ' .. file, vim.bo[bufnr].omnifunc)
  attached(bufnr, 'no ovls client on ' .. file)
  return bufnr, next_diagnostics(bufnr, 0)
end

-- Types `case.typed` on a new line after `case.after`, asks for completion
-- with CTRL-X CTRL-O and picks `case.pick` from the menu; checks the menu's
-- labels and the line left, then takes the line out again.
local function pick_by_hand(bufnr, case)
  local row = find(bufnr, case.after) + 1
  vim.api.nvim_buf_set_lines(bufnr, row - 1, row - 1, true, { '' })
  vim.api.nvim_win_set_cursor(0, { row, 0 })
  -- Insert mode waits for keys while the answer comes; a timer looks at the
  -- menu, picks, and leaves Insert mode.
  local menu
  local showmode = vim.o.showmode
  local shortmess = vim.o.shortmess
  -- No "-- INSERT --" nor "Match 1 of 2" among the session's output.
  vim.o.showmode = false
  vim.opt.shortmess:append('c')
  local start = vim.loop.now()
  local timer = vim.loop.new_timer()
  timer:start(10, 10, vim.schedule_wrap(function()
    if menu then return end
    local info = vim.fn.complete_info({ 'items', 'selected' })
    if #info.items == 0 and vim.loop.now() - start < DEADLINE_MS then return end
    timer:stop()
    menu = {}
    local moves = ''
    for i, item in ipairs(info.items) do
      table.insert(menu, item.abbr)
      if item.abbr == case.pick then moves = string.rep('<C-n>', i - 1 - math.max(info.selected, -1)) end
    end
    -- A lone match is inserted without a menu (the default 'completeopt'),
    -- where CTRL-Y would copy the character above the cursor instead.
    local accept = vim.fn.pumvisible() == 1 and '<C-y>' or ''
    vim.api.nvim_feedkeys(keys(moves .. accept .. '<Esc>'), 'n', false)
  end))
  vim.api.nvim_feedkeys(keys('A' .. case.typed .. '<C-x><C-o>'), 'nx!', false)
  vim.o.showmode, vim.o.shortmess = showmode, shortmess
  check(vim.deep_equal(menu, case.labels), 'completion by hand after ' .. vim.inspect(case.typed), menu)
  local line = vim.api.nvim_buf_get_lines(bufnr, row - 1, row, true)[1]
  check(line == case.to, 'the line after picking ' .. case.pick .. ' after ' .. vim.inspect(case.typed), line)
  vim.api.nvim_buf_set_lines(bufnr, row - 1, row, true, {})
  vim.bo[bufnr].modified = false
end

-- Completion by hand in `case.file` (pick_by_hand). Then the configuration's
-- other keys there.
local function by_hand(case, main)
  local bufnr = open_beside(case.file, main)
  pick_by_hand(bufnr, case)

  -- The configuration's keys: gd goes to the definition, K opens the card.
  local def_row, def_col = find(bufnr, case.definition.word)
  vim.api.nvim_win_set_cursor(0, { def_row, def_col })
  vim.api.nvim_feedkeys('gd', 'mx', false)
  local target = find(bufnr, case.definition.line)
  check(vim.wait(DEADLINE_MS, function() return vim.api.nvim_win_get_cursor(0)[1] == target end, 10),
    'gd on ' .. case.definition.word, vim.api.nvim_win_get_cursor(0))
  local function card()
    for _, win in ipairs(vim.api.nvim_list_wins()) do
      if vim.api.nvim_win_get_config(win).relative ~= '' then return win end
    end
  end
  vim.api.nvim_feedkeys('K', 'mx', false)
  check(vim.wait(DEADLINE_MS, function() return card() ~= nil end, 10), 'K on ' .. case.definition.word, nil)
  vim.api.nvim_win_close(card(), true)
  check(vim.fn.maparg('<space>f', 'n') ~= '', 'a key for formatting', vim.fn.maparg('<space>f', 'n'))
  vim.cmd('close')
end

-- Hover and definition on a method of a variable whose class only
-- inference knows, in `case.file` beside `main`: the same card and place in
-- a server that has not been asked about the variable, after a hover on
-- it, and after an edit of the file.
local function lookup(case, main)
  local folder = vim.fn.fnamemodify(main, ':h')
  vim.cmd('split ' .. vim.fn.fnameescape(folder .. '/' .. case.file))
  local bufnr = vim.api.nvim_get_current_buf()
  attached(bufnr, 'no ovls client on ' .. case.file)
  local seen = next_diagnostics(bufnr, 0)
  local target = case.target
  local target_file = folder .. '/' .. target.file
  local target_line, target_col
  for row, line in ipairs(vim.split(read(target_file), '\n', { plain = true })) do
    if line == target.line then target_line, target_col = row - 1, line:find(target.word, 1, true) - 1 end
  end
  check(target_line ~= nil, 'not in ' .. target.file .. ': ' .. target.line, nil)
  local function hover_at(text)
    local row, col = find(bufnr, text)
    vim.api.nvim_win_set_cursor(0, { row, col + 1 })
    return request(bufnr, 'textDocument/hover', vim.lsp.util.make_position_params())
  end
  local function ask(when)
    local card = hover_at(case.member)
    check(card and card.contents and card.contents.value == case.card, 'hover of ' .. case.member .. ' ' .. when, card)
    local places = request(bufnr, 'textDocument/definition', vim.lsp.util.make_position_params())
    local start = places and places[1] and places[1].range.start
    check(places and #places == 1 and vim.uri_to_fname(places[1].uri) == target_file
      and start.line == target_line and start.character == target_col,
      'definition of ' .. case.member .. ' ' .. when, places)
  end
  ask('at first')
  check(hover_at(case.variable) ~= nil, 'hover of ' .. case.variable, nil)
  ask('after a hover on ' .. case.variable)
  vim.api.nvim_buf_set_lines(bufnr, -1, -1, true, { '' })
  next_diagnostics(bufnr, seen)
  ask('after an edit')
  vim.bo[bufnr].modified = false
  vim.cmd('close')
end

-- gd, the configuration's key, with the cursor inside `word`: the cursor
-- lands on `target`.
local function expect_gd(bufnr, word, target)
  local row, col = find(bufnr, word)
  vim.api.nvim_win_set_cursor(0, { row, col + 1 })
  local target_row, target_col = find(bufnr, target)
  vim.api.nvim_feedkeys('gd', 'mx', false)
  check(vim.wait(DEADLINE_MS, function()
    return vim.deep_equal(vim.api.nvim_win_get_cursor(0), { target_row, target_col })
  end, 10), 'gd on ' .. word, vim.api.nvim_win_get_cursor(0))
end

-- The hover card with the cursor inside `word` is `expected`.
local function expect_card(bufnr, word, expected)
  local row, col = find(bufnr, word)
  vim.api.nvim_win_set_cursor(0, { row, col + 1 })
  local card = request(bufnr, 'textDocument/hover', vim.lsp.util.make_position_params())
  check(card and card.contents and card.contents.value == expected, 'hover on ' .. word, card)
end

-- gd, the configuration's key, on the member at the end of each chain of
-- three parts (car.engine.power), or after a method's result
-- (car.lead().power), of `chains.file` beside `main`: the cursor lands on the
-- member's declaration, reached through the classes of the parts before
-- it; and the card of chains.hover, a member after a method's result.
local function chain_definitions(chains, main)
  local bufnr = open_beside(chains.file, main)
  for _, case in ipairs(chains.cases) do
    expect_gd(bufnr, case.word, case.target)
  end
  expect_card(bufnr, chains.hover.word, chains.hover.card)
  vim.cmd('close')
end

-- In `modules.file` beside `main`, where two modules each declare open():
-- K's hover cards, gd on members after a module function's result and a
-- method's, after a module's variable and after a call whose argument holds
-- a bracket, and the members listed after a dot typed on a new line.
local function modules(case, main)
  local bufnr = open_beside(case.file, main)
  for _, hover in ipairs(case.hover) do
    expect_card(bufnr, hover.word, hover.card)
  end
  for _, definition in ipairs(case.definitions) do
    expect_gd(bufnr, definition.word, definition.target)
  end
  for _, complete in ipairs(case.complete) do
    local words, result = members_after_dot(bufnr, find(bufnr, complete.after), complete.line)
    check(vim.deep_equal(words, complete.labels), 'completion after ' .. vim.inspect(complete.line), result)
  end
  vim.bo[bufnr].modified = false
  vim.cmd('close')
end

-- A closed document, in case.reader's folder (one of its own, so that the
-- configuration starts a server for it): case.shelf, which case.reader
-- imports, is edited and its buffer deleted without saving (:bd!); then
-- completion and gd from case.reader see the file on disk again, and the
-- closed file's diagnostics are cleared.
local function closing(case, main)
  local reader = open_beside(case.reader, main)
  local function members()
    local words = members_after_dot(reader, find(reader, case.at), case.typed)
    vim.bo[reader].modified = false
    return words
  end

  local shelf, seen = open_beside(case.shelf, main)
  local row = find(shelf, case.after)
  vim.api.nvim_buf_set_lines(shelf, row, row, true, case.edit)
  seen = next_diagnostics(shelf, seen)
  local before = members()
  check(vim.deep_equal(before, case.before), 'completion with ' .. case.shelf .. ' edited', before)

  vim.cmd('bdelete! ' .. shelf)
  seen = next_diagnostics(shelf, seen)
  check(vim.deep_equal(published[seen].diagnostics, {}), 'diagnostics of ' .. case.shelf .. ' closed',
    published[seen])
  check(vim.api.nvim_get_current_buf() == reader, 'back in ' .. case.reader, vim.api.nvim_get_current_buf())
  local after = members()
  check(vim.deep_equal(after, case.labels), 'completion with ' .. case.shelf .. ' closed', after)

  local def_row, def_col = find(reader, case.definition.word)
  vim.api.nvim_win_set_cursor(0, { def_row, def_col })
  vim.api.nvim_feedkeys('gd', 'mx', false)
  local shelf_path = vim.fn.resolve(vim.fn.fnamemodify(main, ':h') .. '/' .. case.shelf)
  check(vim.wait(DEADLINE_MS, function()
    return vim.fn.resolve(vim.api.nvim_buf_get_name(0)) == shelf_path
      and vim.api.nvim_get_current_line() == case.definition.line
  end, 10), 'gd on ' .. case.definition.word .. ' with ' .. case.shelf .. ' closed',
    { vim.api.nvim_buf_get_name(0), vim.api.nvim_get_current_line() })
  vim.cmd('close')
end

-- A name outside ASCII, in `names.file` beside `main`: K's card with the
-- cursor on the name's first letter is the card on its last. Then gd on a
-- class in a file of CR LF line ends, `crlf.file`: the cursor lands on the
-- declared name itself, where it stands in the buffer's line; and K on a
-- function documented by a block comment over lines there: the card ends
-- with the comment's lines, with no CR drawn in any line.
local function words(names, crlf, main)
  local bufnr = open_beside(names.file, main)
  local function hover_at(row, col)
    vim.api.nvim_win_set_cursor(0, { row, col })
    return request(bufnr, 'textDocument/hover', vim.lsp.util.make_position_params())
  end
  local row, col = find(bufnr, names.word)
  local first = hover_at(row, col)
  local last = hover_at(row, col + #names.word - 1)
  check(first and first.contents and first.contents.value:find(names.card, 1, true),
    'hover on the first letter of ' .. names.word, first)
  check(vim.deep_equal(first, last), 'hover on the last letter of ' .. names.word, last)
  vim.cmd('close')

  bufnr = open_beside(crlf.file, main)
  check(vim.bo[bufnr].fileformat == 'dos', crlf.file .. ' read with CR LF line ends', vim.bo[bufnr].fileformat)
  local target_row, target_col = find(bufnr, crlf.declaration)
  target_col = target_col + crlf.declaration:find(crlf.word, 1, true) - 1
  local use_row, use_col = find(bufnr, crlf.use)
  vim.api.nvim_win_set_cursor(0, { use_row, use_col + crlf.use:find(crlf.word, 1, true) })
  vim.api.nvim_feedkeys('gd', 'mx', false)
  check(vim.wait(DEADLINE_MS, function() return vim.api.nvim_win_get_cursor(0)[1] == target_row end, 10),
    'gd on ' .. crlf.word .. ' in ' .. crlf.file, vim.api.nvim_win_get_cursor(0))
  check(vim.api.nvim_win_get_cursor(0)[2] == target_col, 'the column gd lands on in ' .. crlf.file,
    { cursor = vim.api.nvim_win_get_cursor(0), expected = target_col })

  local doc_row, doc_col = find(bufnr, crlf.documented)
  vim.api.nvim_win_set_cursor(0, { doc_row, doc_col })
  vim.api.nvim_feedkeys('K', 'mx', false)
  local card
  check(vim.wait(DEADLINE_MS, function()
    for _, win in ipairs(vim.api.nvim_list_wins()) do
      if vim.api.nvim_win_get_config(win).relative ~= '' then card = win end
    end
    return card ~= nil
  end, 10), 'K on ' .. crlf.documented .. ' in ' .. crlf.file, nil)
  local lines = vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(card), 0, -1, false)
  vim.api.nvim_win_close(card, true)
  check(not table.concat(lines, '\n'):find('\r', 1, true)
    and vim.deep_equal(vim.list_slice(lines, #lines - #crlf.card + 1), crlf.card),
    'the card of ' .. crlf.documented .. ' in ' .. crlf.file, lines)
  vim.cmd('close')
end

-- What the buffer shows of its diagnostics: for each row (0-based) that
-- holds a sign, the text written after the line.
local function shown(bufnr)
  local rows = {}
  for _, sign in ipairs(vim.fn.sign_getplaced(bufnr, { group = '*' })[1].signs) do
    rows[sign.lnum - 1] = rows[sign.lnum - 1] or ''
  end
  for _, ns in pairs(vim.diagnostic.get_namespaces()) do
    local marks = vim.api.nvim_buf_get_extmarks(bufnr, ns.user_data.virt_text_ns, 0, -1, { details = true })
    for _, mark in ipairs(marks) do
      for _, chunk in ipairs(mark[4].virt_text or {}) do rows[mark[2]] = (rows[mark[2]] or '') .. chunk[1] end
    end
  end
  return rows
end

-- Documents written to `case.file` beside `main` (a string literal left
-- open, braces left open): the client has the diagnostics expected, and
-- shows them on their lines: a sign, and the text of the line's last one.
local function written(cases, main)
  for _, case in ipairs(cases) do
    local f = assert(io.open(vim.fn.fnamemodify(main, ':h') .. '/' .. case.file, 'wb'))
    f:write(case.text)
    f:close()
    local bufnr = open_beside(case.file, main)
    check(vim.deep_equal(buffer_diagnostics(bufnr), case.diagnostics), 'diagnostics of ' .. case.file,
      buffer_diagnostics(bufnr))
    local last = {}
    for _, d in ipairs(case.diagnostics) do last[d.range[1]] = d.message end
    local rows = shown(bufnr)
    for row, message in pairs(last) do
      check(rows[row] and rows[row]:find(message, 1, true), 'what ' .. case.file .. ' shows on its line ' .. row,
        rows)
    end
    vim.cmd('close')
  end
end

-- A script module, `case.file` beside `main`: gd on a name the module
-- declares, used inside it, lands on the module's own declaration, not on
-- the one of that name outside it. Then its class after "new ", picked by
-- hand in each of `case.new`, labelled with the module's name: written with
-- it in a file that imports the module, without it inside the module.
local function own_names(case, main)
  local bufnr = open_beside(case.file, main)
  for _, definition in ipairs(case.definitions) do
    expect_gd(bufnr, definition.word, definition.target)
  end
  vim.cmd('close')
  for _, new in ipairs(case.new) do
    pick_by_hand(open_beside(new.file, main), new)
    vim.cmd('close')
  end
end

local function session()
  local expected = vim.json.decode(read(expected_file))
  -- The interpreter's home folder, where the configuration takes it from.
  vim.g.ovls_home = vim.fn.fnamemodify(main, ':p:h:h') .. '/' .. expected.home.folder
  dofile(config)
  vim.cmd('edit ' .. vim.fn.fnameescape(main))
  local bufnr = vim.api.nvim_get_current_buf()
  check(vim.bo[bufnr].filetype == 'orvane', 'file type of ' .. main, vim.bo[bufnr].filetype)
  -- The client counts as the buffer's once the server has answered "initialize".
  attached(bufnr, 'no initialized ovls client on the buffer')

  local seen = next_diagnostics(bufnr, 0)
  check(vim.deep_equal(buffer_diagnostics(bufnr), expected.diagnostics), 'diagnostics on opening',
    buffer_diagnostics(bufnr))

  -- Hover, rendered as the client's hover window renders it.
  for _, case in ipairs(expected.hover) do
    local row, col = find(bufnr, case.word)
    vim.api.nvim_win_set_cursor(0, { row, col + 1 })
    local result = request(bufnr, 'textDocument/hover', vim.lsp.util.make_position_params())
    check(result and result.contents and result.contents.value == case.value, 'hover of ' .. case.word, result)
    local lines = vim.lsp.util.convert_input_to_markdown_lines(result.contents)
    check(table.concat(lines, '\n') == case.value, 'hover lines of ' .. case.word, lines)
  end

  -- The fix: the next diagnostics are the ones expected after it.
  local row = find(bufnr, expected.fix.line)
  vim.api.nvim_buf_set_lines(bufnr, row - 1, row, true, { expected.fix.to })
  seen = next_diagnostics(bufnr, seen)
  check(vim.deep_equal(published[seen].diagnostics, {}), 'diagnostics after the fix', published[seen])
  check(vim.tbl_isempty(vim.diagnostic.get(bufnr)), 'client diagnostics after the fix', vim.diagnostic.get(bufnr))

  -- Completion asked for by hand with CTRL-X CTRL-O (the configuration's
  -- omnifunc) right after a dot, in another file of the project: the
  -- members are listed, and the one picked is inserted as plain text.
  by_hand(expected.byHand, main)
  lookup(expected.lookup, main)
  chain_definitions(expected.chains, main)
  modules(expected.modules, main)
  closing(expected.closing, main)
  words(expected.outsideAscii, expected.crLf, main)
  written(expected.written, main)
  own_names(expected.ownNames, main)

  -- By hand again, inside parentheses and with part of a member's name
  -- typed: the members, and the picked one replaces what was typed.
  for _, case in ipairs(expected.members) do
    local members = open_beside(case.file, main)
    pick_by_hand(members, case)
    vim.cmd('close')
  end

  -- Library paths after "import ", from a server given the interpreter's
  -- home folder (a file in a folder of its own, so that the configuration
  -- starts that server for it): the picked path replaces the one typed.
  home = vim.fn.fnamemodify(main, ':h') .. '/' .. expected.imports.home
  local imports = open_beside(expected.imports.file, main)
  home = nil
  for _, case in ipairs(expected.imports.cases) do pick_by_hand(imports, case) end
  vim.cmd('close')

  -- Members after a dot typed on a new line, as the omni completion lists them.
  local case = expected.complete
  local words, result = members_after_dot(bufnr, find(bufnr, case.after), case.line)
  check(vim.deep_equal(words, case.labels), 'completion after ' .. vim.inspect(case.line), result)

  -- The home folder's libraries after "import ", asked for by hand on a
  -- new first line.
  local home = expected.home
  vim.api.nvim_buf_set_lines(bufnr, 0, 0, true, { home.typed })
  local params = vim.lsp.util.make_position_params()
  params.position = { line = 0, character = #home.typed }
  params.context = { triggerKind = 1 }
  result = request(bufnr, 'textDocument/completion', params)
  check(vim.deep_equal(menu_words(result), home.labels), 'completion after ' .. vim.inspect(home.typed), result)
  vim.api.nvim_buf_set_lines(bufnr, 0, 1, true, {})

  -- Formatting, applied by the client.
  vim.lsp.buf.formatting_sync(nil, DEADLINE_MS)
  local text = table.concat(vim.api.nvim_buf_get_lines(bufnr, 0, -1, false), '\n') .. '\n'
  local here = vim.fn.fnamemodify(expected_file, ':h')
  local formatted = read(here .. '/' .. expected.formatted)
  check(text == formatted, 'formatted text', text)

  -- A document whose formatted text has more lines than it: the edits
  -- must not reach past its end, where Neovim misplaces them.
  vim.cmd('hide edit ' .. vim.fn.fnameescape(vim.fn.fnamemodify(main, ':h') .. '/grows.ov'))
  local grows = vim.api.nvim_get_current_buf()
  attached(grows, 'no ovls client on grows.ov')
  vim.lsp.buf.formatting_sync(nil, DEADLINE_MS)
  text = table.concat(vim.api.nvim_buf_get_lines(grows, 0, -1, false), '\n') .. '\n'
  formatted = read(here .. '/grows.formatted.ov')
  check(text == formatted, 'formatted text of grows.ov', text)

  -- A file of lone CRs, which Neovim reads as one line holding them: the
  -- answer loses nothing of it, and the file saved holds the formatted
  -- lines (with the buffer's line ends).
  local lone, lone_path = visit(main, 'lone-cr.ov', expected.loneCr.text)
  check(vim.api.nvim_buf_line_count(lone) == 1, 'lone-cr.ov read as one line',
    vim.api.nvim_buf_get_lines(lone, 0, -1, false))
  vim.lsp.buf.formatting_sync(nil, DEADLINE_MS)
  vim.cmd('silent write')
  check(read(lone_path) == read(here .. '/' .. expected.loneCr.formatted), 'lone-cr.ov formatted and saved',
    read(lone_path))

  -- A formatted file of 10,000 lines: formatting sends nothing, and the
  -- buffer stays unmodified, without a change to undo.
  local long = visit(main, 'long.ov', long_formatted())
  local tick = vim.api.nvim_buf_get_changedtick(long)
  -- The answer itself: formatting_sync leaves the buffer as it is also
  -- when no answer comes in time.
  local answer = request(long, 'textDocument/formatting', vim.lsp.util.make_formatting_params())
  check(type(answer) == 'table' and next(answer) == nil, 'formatting answer for long.ov', answer)
  vim.lsp.buf.formatting_sync(nil, DEADLINE_MS)
  check(not vim.bo[long].modified and vim.api.nvim_buf_get_changedtick(long) == tick,
    'long.ov changed by formatting it', { modified = vim.bo[long].modified, undo = vim.fn.undotree().seq_last })

  -- Shutdown and exit: the server ends by itself with status 0.
  local client = vim.lsp.buf_get_clients(bufnr)[next(vim.lsp.buf_get_clients(bufnr))]
  client.stop()
  check(vim.wait(DEADLINE_MS, function() return exit_info ~= nil end, 10), 'ovls did not exit', published)
  check(exit_info.code == 0 and exit_info.signal == 0, 'ovls exit status', exit_info)
  io.stdout:write('nvim: all checks passed\n')
  vim.cmd('qall!')
end

local ok, err = xpcall(session, debug.traceback)
if not ok and err ~= 'stopped' then fail('error: ' .. tostring(err), published) end
