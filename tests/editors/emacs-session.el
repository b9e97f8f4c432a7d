;;; emacs-session.el --- drives eglot against ovls in batch mode  -*- lexical-binding: t -*-
;; Loads the configuration the README shows (ovls.el), visits main.ov of a
;; copy of the project, and checks what eglot received against
;; expected.json: the diagnostics, the hover of a user function and of a
;; built-in class (as plain text: there is no markdown-mode here), the
;; diagnostics after a fix, the members offered after a
;; dot (also asked for by hand, in parentheses, within a name), the
;; libraries of the home folder the configuration gives after "import ",
;; library paths after "import " from a server given a home folder, hover
;; and definition on a member whatever was asked before, M-. at the end of a
;; member chain, completion and M-. from a file whose import was edited and
;; killed unsaved, the diagnostics of a string and of braces left open, M-. on
;; a module's own names inside it and its class after "new " where it is
;; imported, the text formatting gives (also for a document it makes longer, grows.ov, and one
;; whose buffer holds lone CRs) and the files it saves with their line ends
;; (LF, CR LF, lone CR), a formatted file of 10,000 lines left unmodified,
;; and the server's own exit status after shutdown and exit.
;; Every wait has a deadline; a failure prints what was received and ends
;; Emacs with status 1.
;;   emacs --batch -l emacs-session.el <config> <expected.json> <main.ov>
(require 'cl-lib)
(require 'subr-x)

(load (expand-file-name "editor-checks.el" (file-name-directory load-file-name)) nil t)

(defvar ovt-published nil "Every publishDiagnostics, newest first.")

(defun ovt-read (file)
  (with-temp-buffer
    (set-buffer-multibyte t)
    (let ((coding-system-for-read 'utf-8-unix)) (insert-file-contents file))
    (buffer-string)))

(defun ovt-find (text)
  "Moves point to the start of the first TEXT in the buffer."
  (goto-char (point-min))
  (ovt-check (search-forward text nil t) (format "not in the buffer: %s" text) (buffer-string))
  (goto-char (match-beginning 0)))

(defun ovt-bytes (file)
  "The bytes of FILE, line ends as they are."
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (insert-file-contents-literally file)
    (buffer-string)))

(defun ovt-visit (file text)
  "Writes TEXT (bytes as they are) to FILE, visits it and waits for eglot."
  (let ((coding-system-for-write 'no-conversion))
    (write-region text nil file nil 'silent))
  (find-file file)
  (ovt-attached (file-name-nondirectory file)))

(defun ovt-long-formatted ()
  "A text of 10,000 lines in the house layout, LF line ends."
  (mapconcat (lambda (i) (format "function f%d()\n{\n\treturn %d;\n}\n\n" i i))
             (number-sequence 1 2000) ""))

(defun ovt-position (pos)
  "The zero-based line and column of POS."
  (save-excursion
    (goto-char pos)
    (list (1- (line-number-at-pos)) (current-column))))

(defun ovt-diagnostics ()
  "Flymake's diagnostics of the buffer in the protocol's terms."
  (mapcar (lambda (d)
            (let ((lsp (alist-get 'eglot-lsp-diag (flymake-diagnostic-data d))))
              `(:range ,(append (ovt-position (flymake-diagnostic-beg d))
                                 (ovt-position (flymake-diagnostic-end d)))
                       :message ,(plist-get lsp :message)
                       :source ,(plist-get lsp :source)
                       :severity ,(plist-get lsp :severity))))
          (flymake-diagnostics)))

(defun ovt-shown ()
  "What flymake shows of each diagnostic of the buffer: its type and text."
  (mapcar (lambda (d) (list (flymake-diagnostic-type d) (flymake-diagnostic-text d)))
          (flymake-diagnostics)))

(defun ovt-next-diagnostics (uri seen)
  "Waits for a publishDiagnostics of URI beyond the SEEN first ones."
  (ovt-wait (format "no diagnostics for %s" uri)
            (lambda () (cl-find uri (butlast ovt-published seen) :key #'car :test #'equal))
            (lambda () ovt-published))
  (length ovt-published))

(defun ovt-attached (what)
  "Waits until eglot manages the buffer just visited; WHAT names it in the
failure. eglot-ensure connects after the command that visited the file."
  (run-hooks 'post-command-hook)
  (ovt-wait (format "no eglot server for %s" what) (lambda () eglot--managed-mode)
            (lambda () (list (eglot-current-server) ovt-published))))

(defun ovt-label (proxy)
  "The label of the item behind a candidate of eglot's completion."
  (plist-get (get-text-property 0 'eglot--lsp-item proxy) :label))

(defun ovt-check-completion (labels what)
  "Checks that completion at point lists LABELS, as completion-at-point
lists them; WHAT names the failure."
  (let* ((capf (eglot-completion-at-point))
         (proxies (funcall (nth 2 capf) "" nil t)))
    (ovt-check (equal (mapcar #'ovt-label proxies) labels) what proxies)))

(defun ovt-pick (case trigger)
  "Types the :typed of CASE on a new line after its :after, completes at
point with TRIGGER as the character eglot saw typed last, picks its :pick
as completion-at-point does and checks the labels and the line left; then
takes the line out again."
  (let ((eglot--last-inserted-char trigger))
    (ovt-find (plist-get case :after))
    (end-of-line)
    (insert "\n" (plist-get case :typed))
    (let* ((capf (eglot-completion-at-point))
           (start (nth 0 capf))
           (end (nth 1 capf))
           ;; The candidates for what stands between the bounds.
           (proxies (funcall (nth 2 capf) (buffer-substring-no-properties start end) nil t))
           (label (lambda (p) (plist-get (get-text-property 0 'eglot--lsp-item p) :label)))
           (labels (mapcar label proxies))
           (picked (cl-find (plist-get case :pick) proxies :key label :test #'equal)))
      (ovt-check (equal labels (plist-get case :labels))
                 (format "completion after %S, trigger %S" (plist-get case :typed) trigger) proxies)
      ;; What completion-at-point does with the candidate picked.
      (delete-region start end)
      (goto-char start)
      (insert picked)
      (funcall (plist-get (nthcdr 3 capf) :exit-function) picked 'finished)
      (let ((line (buffer-substring-no-properties (line-beginning-position) (line-end-position))))
        (ovt-check (equal line (plist-get case :to))
                   (format "the line after picking %s after %S, trigger %S" (plist-get case :pick)
                           (plist-get case :typed) trigger)
                   line)))
    (delete-region (line-end-position 0) (line-end-position))))

(defun ovt-pick-in (file main cases triggers)
  "Visits FILE beside MAIN and picks each of CASES with `ovt-pick', once
with each trigger that TRIGGERS gives for the case."
  (let ((main-buffer (current-buffer)))
    (find-file (expand-file-name file (file-name-directory main)))
    (ovt-attached file)
    (dolist (case cases)
      (dolist (trigger (funcall triggers case))
        (ovt-pick case trigger)))
    (set-buffer-modified-p nil)
    (switch-to-buffer main-buffer)))

(defun ovt-typed-then-asked (case)
  "The triggers of CASE picked once as typed (the last character of its
:typed the one eglot saw) and once asked for by hand."
  (let ((typed (plist-get case :typed)))
    (list (aref typed (1- (length typed))) nil)))

(defun ovt-by-hand (case main)
  "Types the :typed of CASE on a new line after its :after in its :file
beside MAIN, completes at point, picks its :pick and checks the labels and
the line left: once typed after the trigger character, once asked for by
hand."
  (ovt-pick-in (plist-get case :file) main (list case) (lambda (_) '(?. nil))))

(defun ovt-lookup (case main)
  "Hover and definition on the :member of CASE in its :file beside MAIN, a
method of a variable whose class only inference knows: the same card and
place at first, after a hover on its :variable, and after an edit."
  (let* ((main-buffer (current-buffer))
         (folder (file-name-directory main))
         (target (plist-get case :target))
         (target-file (expand-file-name (plist-get target :file) folder))
         (target-place (with-temp-buffer
                         (insert (ovt-read target-file))
                         (ovt-find (plist-get target :line))
                         (search-forward (plist-get target :word))
                         (ovt-position (match-beginning 0)))))
    (find-file (expand-file-name (plist-get case :file) folder))
    (ovt-attached (plist-get case :file))
    (let* ((server (eglot-current-server))
           (uri (eglot--path-to-uri buffer-file-name))
           (seen (ovt-next-diagnostics uri 0))
           (ask-at (lambda (text method)
                     (ovt-find text)
                     (forward-char 1)
                     (jsonrpc-request server method (eglot--TextDocumentPositionParams)
                                      :timeout ovt-deadline)))
           (ask (lambda (when)
                  (let ((card (funcall ask-at (plist-get case :member) :textDocument/hover)))
                    (ovt-check (equal (plist-get (plist-get card :contents) :value)
                                      (ovt-plain (plist-get case :card)))
                               (format "hover of %s %s" (plist-get case :member) when) card))
                  (let* ((places (funcall ask-at (plist-get case :member)
                                          :textDocument/definition))
                         (place (and (= (length places) 1) (elt places 0)))
                         (start (plist-get (plist-get place :range) :start)))
                    (ovt-check (and place
                                    (equal (file-truename (eglot--uri-to-path (plist-get place :uri)))
                                           (file-truename target-file))
                                    (equal (list (plist-get start :line) (plist-get start :character))
                                           target-place))
                               (format "definition of %s %s" (plist-get case :member) when)
                               places)))))
      (funcall ask "at first")
      (ovt-check (funcall ask-at (plist-get case :variable) :textDocument/hover)
                 (format "hover of %s" (plist-get case :variable)) nil)
      (funcall ask (format "after a hover on %s" (plist-get case :variable)))
      (goto-char (point-max))
      (insert "\n")
      (eglot--signal-textDocument/didChange)
      (ovt-next-diagnostics uri seen)
      (funcall ask "after an edit"))
    (set-buffer-modified-p nil)
    (switch-to-buffer main-buffer)))

(defun ovt-check-definition (case buffer)
  "M-., the key for definitions, inside the :word of CASE: point lands on
its :target in BUFFER."
  (let ((target (progn (ovt-find (plist-get case :target)) (point))))
    (ovt-find (plist-get case :word))
    (forward-char 1)
    (call-interactively (key-binding (kbd "M-.")))
    (ovt-check (and (eq (current-buffer) buffer) (= (point) target))
               (format "M-. on %s" (plist-get case :word))
               (list (buffer-name) (ovt-position (point))))))

(defun ovt-check-completion-after-dot (case)
  "The members listed after the :line of CASE, a dot typed on a new line
after its :after, as completion-at-point lists them: its :labels."
  (let ((eglot--last-inserted-char ?.))
    (ovt-find (plist-get case :after))
    (end-of-line)
    (insert "\n" (plist-get case :line))
    (ovt-check-completion (plist-get case :labels)
                          (format "completion after %S" (plist-get case :line)))
    (delete-region (line-end-position 0) (line-end-position))))

(defun ovt-chains (chains main)
  "M-., the key for definitions, on the member at the end of each chain of
three parts (car.engine.power), or after a method's result
(car.lead().power), of the :file of CHAINS beside MAIN: point lands on the
member's declaration, reached through the classes of the parts before it;
and the card of the :hover of CHAINS, a member after a method's result."
  (let ((main-buffer (current-buffer)))
    (find-file (expand-file-name (plist-get chains :file) (file-name-directory main)))
    (ovt-attached (plist-get chains :file))
    (let ((chain-buffer (current-buffer)))
      (dolist (case (plist-get chains :cases))
        (ovt-check-definition case chain-buffer))
      (let ((hover (plist-get chains :hover)))
        (ovt-check-hover (plist-get hover :word) (ovt-plain (plist-get hover :card)))))
    (set-buffer-modified-p nil)
    (switch-to-buffer main-buffer)))

;; In the :file of MODULES beside MAIN, where two modules each declare
;; open(): the hover cards, M-. on members after a module function's result
;; and a method's, after a module's variable and after a call whose argument
;; holds a bracket, and the members listed after a dot typed on a new line.
(defun ovt-modules (modules main)
  "The checks of MODULES in its :file beside MAIN."
  (let ((main-buffer (current-buffer)))
    (find-file (expand-file-name (plist-get modules :file) (file-name-directory main)))
    (ovt-attached (plist-get modules :file))
    (let ((buffer (current-buffer)))
      (dolist (hover (plist-get modules :hover))
        (ovt-check-hover (plist-get hover :word) (ovt-plain (plist-get hover :card))))
      (dolist (definition (plist-get modules :definitions))
        (ovt-check-definition definition buffer))
      (dolist (case (plist-get modules :complete))
        (ovt-check-completion-after-dot case)))
    (set-buffer-modified-p nil)
    (switch-to-buffer main-buffer)))

;; eglot here has no markdown-mode, so its hover "contentFormat" names
;; "plaintext" alone: the cards come as plain text, without fences.
(defun ovt-plain (card)
  "The plain-text form of the markdown CARD: its lines without the fences."
  (let ((in-fence nil) (lines nil))
    (dolist (line (split-string card "\n"))
      (if (if in-fence (equal line "```") (string-prefix-p "```" line))
          (setq in-fence (not in-fence))
        (push line lines)))
    (string-join (nreverse lines) "\n")))

(defun ovt-check-hover (word plain)
  "The hover just inside WORD as eglot receives it and renders it: the
text PLAIN, of kind plaintext, both times."
  (ovt-find word)
  (forward-char 1)
  (let* ((result (jsonrpc-request (eglot-current-server) :textDocument/hover
                                  (eglot--TextDocumentPositionParams)
                                  :deferred :textDocument/hover :timeout ovt-deadline))
         (contents (plist-get result :contents)))
    (ovt-check (and (equal (plist-get contents :kind) "plaintext")
                    (equal (plist-get contents :value) plain))
               (format "hover of %s" word) result)
    (ovt-check (equal (eglot--hover-info contents) plain)
               (format "hover text of %s" word) (eglot--hover-info contents))))

(defun ovt-closing (case main)
  "In the folder of the :reader of CASE beside MAIN (one of its own, so
that eglot starts a server for it): the card of a function as plain text;
then the :shelf it imports is edited and its buffer killed without saving,
and completion and M-. from the :reader see the file on disk again."
  (let* ((main-buffer (current-buffer))
         (folder (file-name-directory main))
         (shelf-file (expand-file-name (plist-get case :shelf) folder))
         (hover (plist-get case :hover)))
    (find-file (expand-file-name (plist-get case :reader) folder))
    (ovt-attached (plist-get case :reader))
    (let* ((reader (current-buffer))
           (members (lambda (labels what)
                      (switch-to-buffer reader)
                      (let ((eglot--last-inserted-char ?.))
                        (ovt-find (plist-get case :at))
                        (end-of-line)
                        (insert "\n" (plist-get case :typed))
                        (ovt-check-completion labels what)
                        (delete-region (line-end-position 0) (line-end-position))
                        (eglot--signal-textDocument/didChange)
                        (set-buffer-modified-p nil)))))
      (ovt-check (not (fboundp 'gfm-view-mode)) "eglot without markdown-mode" nil)
      (ovt-check-hover (plist-get hover :word) (plist-get hover :plain))

      (find-file shelf-file)
      (ovt-attached (plist-get case :shelf))
      (let* ((shelf (current-buffer))
             (uri (eglot--path-to-uri buffer-file-name))
             (seen (ovt-next-diagnostics uri 0)))
        (ovt-find (plist-get case :after))
        (end-of-line)
        (insert "\n" (string-join (plist-get case :edit) "\n"))
        (eglot--signal-textDocument/didChange)
        (setq seen (ovt-next-diagnostics uri seen))
        (funcall members (plist-get case :before) "completion with the import edited")
        ;; Killed unsaved (in batch mode Emacs cannot ask whether to save).
        (with-current-buffer shelf
          (set-buffer-modified-p nil)
          (kill-buffer))
        (ovt-next-diagnostics uri seen)
        (ovt-check (equal (car ovt-published) (list uri [])) "diagnostics of the import closed"
                   (car ovt-published)))
      (funcall members (plist-get case :labels) "completion with the import closed")
      ;; M-. on the method: the declaration in the file on disk.
      (ovt-find (plist-get (plist-get case :definition) :word))
      (call-interactively #'xref-find-definitions)
      (ovt-check (and buffer-file-name
                      (equal (file-truename buffer-file-name) (file-truename shelf-file))
                      (equal (buffer-substring-no-properties (line-beginning-position) (line-end-position))
                             (plist-get (plist-get case :definition) :line)))
                 "M-. with the import closed"
                 (list buffer-file-name (buffer-substring-no-properties (line-beginning-position)
                                                                        (line-end-position)))))
    (switch-to-buffer main-buffer)))

(defun ovt-own-names (case main)
  "In the :file of CASE beside MAIN, a script module: M-. on a name the
module declares, used inside it, lands on the module's own declaration, not
on the one of that name outside it. Then its class after \"new \" is
picked in each of its :new, as typed and asked for by hand, labelled with
the module's name: written with it in a file that imports the module,
without it inside the module."
  (let ((main-buffer (current-buffer)))
    (find-file (expand-file-name (plist-get case :file) (file-name-directory main)))
    (ovt-attached (plist-get case :file))
    (let ((buffer (current-buffer)))
      (dolist (definition (plist-get case :definitions))
        (ovt-check-definition definition buffer)))
    (switch-to-buffer main-buffer))
  (dolist (new (plist-get case :new))
    (ovt-pick-in (plist-get new :file) main (list new) #'ovt-typed-then-asked)))

(defun ovt-written (cases main)
  "Documents with a string literal or braces left open, the :text of each
of CASES written to its :file beside MAIN: flymake shows its :flymake, the
range of each diagnostic (columns as Emacs counts them, an empty range
widened to the character before it) and its message, as it shows them."
  (let ((main-buffer (current-buffer)))
    (dolist (case cases)
      (ovt-visit (expand-file-name (plist-get case :file) (file-name-directory main))
                 (plist-get case :text))
      (ovt-next-diagnostics (eglot--path-to-uri buffer-file-name) 0)
      (flymake-start)
      (let ((shown (lambda () (mapcar (lambda (d) (append (plist-get d :range) (list (plist-get d :message))))
                                      (ovt-diagnostics)))))
        (ovt-wait (format "flymake's diagnostics of %s" (plist-get case :file))
                  (lambda () (equal (funcall shown) (plist-get case :flymake)))
                  (lambda () (list (funcall shown) ovt-published))))
      (switch-to-buffer main-buffer))))

(defun ovt-session (config expected-file main)
  (let ((expected (json-parse-string (ovt-read expected-file) :object-type 'plist
                                     :array-type 'list)))
    ;; The interpreter's home folder, where the configuration takes it from.
    (setq ovls-home (expand-file-name (plist-get (plist-get expected :home) :folder)
                                      (file-name-directory
                                       (directory-file-name (file-name-directory main)))))
    (load config nil t)
    (require 'eglot)
    (cl-defmethod eglot-handle-notification :before
      (_server (_method (eql textDocument/publishDiagnostics)) &key uri diagnostics
               &allow-other-keys)
      (push (list uri diagnostics) ovt-published))
    (find-file main)
    (ovt-check (eq major-mode 'orvane-mode) (format "mode of %s" main) major-mode)
    (ovt-attached "the buffer")
    (let* ((server (eglot-current-server))
           (uri (eglot--path-to-uri buffer-file-name))
           (seen (ovt-next-diagnostics uri 0)))
      ;; The diagnostics as flymake shows them.
      (flymake-start)
      (ovt-wait "flymake's diagnostics on opening"
                (lambda () (equal (ovt-diagnostics) (plist-get expected :diagnostics)))
                (lambda () (list (ovt-diagnostics) ovt-published)))
      ;; Shown whole: eglot writes the source, a colon and the message, as
      ;; an error.
      (ovt-check (equal (ovt-shown)
                        (mapcar (lambda (d)
                                  (list 'eglot-error (format "%s: %s" (plist-get d :source)
                                                             (plist-get d :message))))
                                (plist-get expected :diagnostics)))
                 "the diagnostics flymake shows" (ovt-shown))

      ;; Hover, rendered as eglot renders it: plain text (`ovt-plain').
      (dolist (case (plist-get expected :hover))
        (ovt-check-hover (plist-get case :word) (ovt-plain (plist-get case :value))))

      ;; The fix: the next diagnostics are the ones expected after it.
      (let ((fix (plist-get expected :fix)))
        (ovt-find (plist-get fix :line))
        (delete-region (point) (line-end-position))
        (insert (plist-get fix :to)))
      (eglot--signal-textDocument/didChange)
      (setq seen (ovt-next-diagnostics uri seen))
      (ovt-check (equal (cadr (car ovt-published)) []) "diagnostics after the fix" (car ovt-published))
      (ovt-wait "flymake's diagnostics after the fix" (lambda () (null (ovt-diagnostics)))
                (lambda () (ovt-diagnostics)))

      ;; Completion right after a dot in another file of the project: the
      ;; members are listed also when asked for by hand, and the one picked
      ;; is inserted as plain text (there is no yasnippet here).
      (ovt-by-hand (plist-get expected :byHand) main)
      ;; Inside parentheses and with part of a member's name typed: the
      ;; members, once as typed (its last character the one eglot saw) and
      ;; once asked for by hand; the picked one replaces what was typed.
      (dolist (case (plist-get expected :members))
        (ovt-pick-in (plist-get case :file) main (list case) #'ovt-typed-then-asked))
      ;; Library paths after "import ", from a server given the interpreter's
      ;; home folder (a file in a folder of its own, so that eglot starts
      ;; that server for it): the picked path replaces the one typed.
      (let* ((imports (plist-get expected :imports))
             (eglot-server-programs
              (cons `(orvane-mode "ovls" ,(expand-file-name (plist-get imports :home)
                                                            (file-name-directory main)))
                    eglot-server-programs)))
        (ovt-pick-in (plist-get imports :file) main (plist-get imports :cases)
                     (lambda (_) '(nil))))
      (ovt-lookup (plist-get expected :lookup) main)
      (ovt-chains (plist-get expected :chains) main)
      (ovt-modules (plist-get expected :modules) main)
      (ovt-closing (plist-get expected :closing) main)
      (ovt-written (plist-get expected :written) main)
      (ovt-own-names (plist-get expected :ownNames) main)
      ;; The configuration's key for formatting.
      (ovt-check (eq (key-binding (kbd "C-c f")) #'eglot-format-buffer) "C-c f"
                 (key-binding (kbd "C-c f")))

      ;; Members after a dot typed on a new line, as completion-at-point lists them.
      (ovt-check-completion-after-dot (plist-get expected :complete))

      ;; The home folder's libraries after "import ", asked for by hand on
      ;; a new first line.
      (let* ((case (plist-get expected :home))
             (eglot--last-inserted-char nil))
        (goto-char (point-min))
        (insert (plist-get case :typed) "\n")
        (forward-line -1)
        (end-of-line)
        (ovt-check-completion (plist-get case :labels)
                              (format "completion after %S" (plist-get case :typed)))
        (delete-region (point-min) (1+ (line-end-position))))

      ;; Formatting, applied by eglot.
      (eglot-format-buffer)
      (let ((formatted (ovt-read (expand-file-name (plist-get expected :formatted)
                                                   (file-name-directory expected-file)))))
        (ovt-check (equal (buffer-string) formatted) "formatted text" (buffer-string)))

      ;; A document whose formatted text has more lines than it: the edits
      ;; stay inside its text, and eglot gives the formatted text.
      (let ((main-buffer (current-buffer)))
        (find-file (expand-file-name "grows.ov" (file-name-directory main)))
        (ovt-attached "grows.ov")
        (eglot-format-buffer)
        (let ((formatted (ovt-read (expand-file-name "grows.formatted.ov"
                                                     (file-name-directory expected-file)))))
          (ovt-check (equal (buffer-string) formatted) "formatted text of grows.ov" (buffer-string))
          ;; Saved, a file keeps its line ends: LF, CR LF (which the buffer
          ;; holds as LF), and lone CRs (which it holds as LF too).
          (set-buffer main-buffer)
          (save-buffer)
          (ovt-check (equal (ovt-bytes buffer-file-name)
                            (ovt-read (expand-file-name (plist-get expected :formatted)
                                                        (file-name-directory expected-file))))
                     "main.ov formatted and saved" (ovt-bytes buffer-file-name))
          (ovt-visit (expand-file-name "crlf.ov" (file-name-directory main))
                     (replace-regexp-in-string
                      "\n" "\r\n" (ovt-read (expand-file-name "grows.ov" (file-name-directory main)))))
          (ovt-check (eq (coding-system-eol-type buffer-file-coding-system) 1) "crlf.ov read as CR LF"
                     buffer-file-coding-system)
          (eglot-format-buffer)
          (save-buffer)
          (ovt-check (equal (ovt-bytes buffer-file-name) (replace-regexp-in-string "\n" "\r\n" formatted))
                     "crlf.ov formatted and saved" (ovt-bytes buffer-file-name)))
        (let ((lone-cr (plist-get expected :loneCr)))
          (ovt-visit (expand-file-name "lone-cr.ov" (file-name-directory main)) (plist-get lone-cr :text))
          (ovt-check (eq (coding-system-eol-type buffer-file-coding-system) 2) "lone-cr.ov read as CR"
                     buffer-file-coding-system)
          (eglot-format-buffer)
          (save-buffer)
          (let ((formatted (ovt-read (expand-file-name (plist-get lone-cr :formatted)
                                                       (file-name-directory expected-file)))))
            (ovt-check (equal (ovt-bytes buffer-file-name) (replace-regexp-in-string "\n" "\r" formatted))
                       "lone-cr.ov formatted and saved" (ovt-bytes buffer-file-name))))
        ;; LF first and lone CRs after: the buffer holds the CRs, which the
        ;; server counts as line breaks and Emacs does not; the one edit over
        ;; the whole text gives the formatted lines.
        (let ((mixed (plist-get expected :mixedLoneCr)))
          (ovt-visit (expand-file-name "mixed.ov" (file-name-directory main)) (plist-get mixed :text))
          (ovt-check (string-search "\r" (buffer-string)) "mixed.ov holds its CRs" (buffer-string))
          (eglot-format-buffer)
          (ovt-check (equal (buffer-string) (plist-get mixed :formatted)) "formatted text of mixed.ov"
                     (buffer-string)))

        ;; A formatted file of 10,000 lines: formatting sends nothing, and the
        ;; buffer stays unmodified, without a step to undo.
        (ovt-visit (expand-file-name "long.ov" (file-name-directory main)) (ovt-long-formatted))
        (let ((undo buffer-undo-list))
          (eglot-format-buffer)
          (ovt-check (not (buffer-modified-p)) "long.ov modified by formatting it" (buffer-modified-p))
          (ovt-check (eq buffer-undo-list undo) "long.ov: a step to undo" (length buffer-undo-list)))
        (set-buffer main-buffer))

      ;; Shutdown and exit: the server ends by itself with status 0.
      ;; These are the two messages of `eglot-shutdown', which then, with
      ;; Emacs 28's jsonrpc, deletes the process at once, before it can end
      ;; by itself; here it is left to end.
      (let ((process (jsonrpc--process server)))
        (setf (eglot--shutdown-requested server) t)
        (ovt-check (null (jsonrpc-request server :shutdown nil :timeout ovt-deadline))
                   "shutdown answer" nil)
        (jsonrpc-notify server :exit nil)
        (ovt-wait "ovls did not exit" (lambda () (memq (process-status process) '(exit signal)))
                  (lambda () (process-status process)))
        (ovt-check (and (eq (process-status process) 'exit) (eql (process-exit-status process) 0))
                   "ovls exit status" (list (process-status process) (process-exit-status process))))
      (princ "emacs: all checks passed\n")
      (kill-emacs 0))))

(let ((args command-line-args-left))
  (setq command-line-args-left nil)
  (condition-case err
      (apply #'ovt-session args)
    (error (ovt-fail (format "error: %S" err) ovt-published))))
